#include "support/self_signed_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace TestSupport {
namespace {

// The free function is part of the type, so the pointer carries no deleter of its own.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("self-signed certificate: ") + what + " failed");
}

void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  // X509_add_ext stores a copy, so this one is still freed here.
  Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  Require(extension && X509_add_ext(certificate, extension.get(), -1) == 1, value);
}

// Owned takes a function returning void, which fclose does not.
void CloseFile(FILE* file) { std::fclose(file); }

void WritePem(const std::filesystem::path& path, auto write) {
  Owned<FILE, CloseFile> file(std::fopen(path.c_str(), "w"));
  Require(file && write(file.get()) == 1, "writing a PEM file");
}

}  // namespace

SelfSignedCertificate::SelfSignedCertificate(const std::filesystem::path& folder)
    : certificatePath(folder / "certificate.pem"), keyPath(folder / "key.pem") {
  Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
  Require(key != nullptr, "key generation");
  Owned<X509, X509_free> certificate(X509_new());
  Require(certificate != nullptr, "X509_new");
  // The field counts from zero: 2 means version 3, which extensions require.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  // Starts a minute in the past, so a slightly slow clock still accepts it.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
  X509_set_pubkey(certificate.get(), key.get());
  // Points into the certificate, which keeps ownership.
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1");
  Require(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing");

  WritePem(certificatePath, [&](FILE* f) { return PEM_write_X509(f, certificate.get()); });
  // No cipher is given, so the key is written unencrypted and loads without a passphrase.
  WritePem(keyPath, [&](FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

}  // namespace TestSupport
