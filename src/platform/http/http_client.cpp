#include "platform/http/http_client.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/core/log.h"

namespace Kiln {
namespace {

constexpr long kMaxRedirects = 5;
// How long one wait for the answers in flight sleeps at most before curl looks again.
constexpr int kWaitSliceMs = 100;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                std::tolower(static_cast<unsigned char>(y)); });
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Why the request cannot be sent, or an empty text when it can.
std::string Problem(const HttpRequest& request) {
  if (request.method != "GET" && request.method != "POST") {
    return "unsupported HTTP method \"" + request.method + "\" (expected \"GET\" or \"POST\")";
  }
  if (request.timeoutMs <= 0) {
    return "timeoutMs must be positive, got " + std::to_string(request.timeoutMs);
  }
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) || HasLineBreak(value)) {
      return "invalid header \"" + name + "\": names must be non-empty without ':', and neither "
             "name nor value may contain a line break";
    }
  }
  return {};
}

// The parts of an address a redirect rule compares, lower case, the port always given.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const Origin&) const = default;
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string UrlPart(CURLU* url, CURLUPart part, unsigned int flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return {};
  std::string copy = text;
  curl_free(text);
  return Lower(std::move(copy));
}

// An address, absolute or (with `base`) relative to `base`, as an absolute address and its origin.
std::optional<std::pair<std::string, Origin>> ReadUrl(const std::string& address, const char* base = nullptr) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url || (base && curl_url_set(url.get(), CURLUPART_URL, base, 0) != CURLUE_OK) ||
      curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  char* full = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &full, 0) != CURLUE_OK) return std::nullopt;
  std::pair<std::string, Origin> read{full, {UrlPart(url.get(), CURLUPART_SCHEME), UrlPart(url.get(), CURLUPART_HOST),
                                             UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)}};
  curl_free(full);
  return read;
}

// Whether a status line ("HTTP/1.1 307 Temporary Redirect") opens a redirect's answer.
bool IsRedirectStatusLine(const std::string& line) {
  const size_t space = line.find(' ');
  return space != std::string::npos && line.size() > space + 3 && line[space + 1] == '3' &&
         std::isdigit(static_cast<unsigned char>(line[space + 2])) &&
         std::isdigit(static_cast<unsigned char>(line[space + 3]));
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

// One transfer in flight. Owns its easy handle (attached to the client's multi handle), the
// header list, and the request body curl reads from while sending.
struct HttpClient::Transfer {
  RequestId id = 0;
  Callback onComplete;
  std::string body;
  HttpResponse response;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool attached = false;
  Redirects redirects = Redirects::kAny;
  Origin origin;
  // The answer whose headers are arriving is a redirect.
  bool inRedirect = false;
  std::string refusedRedirect;

  ~Transfer() {
    if (attached) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  bool AddHeader(const std::string& line) {
    curl_slist* list = curl_slist_append(headers, line.c_str());
    if (!list) return false;
    headers = list;
    return true;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response.body.append(data, size * count);
    return size * count;
  }

  // Whether the request's rule lets curl follow a redirect to `location` (kNone: curl does not
  // follow, the redirect is the answer); when it does not, the target is kept in refusedRedirect.
  bool MayFollow(const std::string& location) {
    // An empty Location leads back to the same address.
    if (redirects == Redirects::kAny || redirects == Redirects::kNone || location.empty()) return true;
    char* current = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
    const auto target = ReadUrl(location, current);
    const bool allowed = target && target->second.scheme == origin.scheme &&
                         (redirects == Redirects::kSameScheme || target->second == origin);
    if (!allowed) refusedRedirect = target ? target->first : location;
    return allowed;
  }

  std::string RefusalText() const {
    return "redirect to " + refusedRedirect + " refused: the request follows redirects " +
           (redirects == Redirects::kSameScheme ? "to " + origin.scheme + ":// addresses only"
                                                : "within " + origin.scheme + "://" + origin.host + ":" + origin.port +
                                                      " only");
  }

  // curl hands over every header line of every response, including interim ones (redirects,
  // "100 Continue"); only the headers of the last response are kept. A redirect the request may
  // not follow ends the transfer here, before curl makes a request to its target.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    auto& headers = transfer.response.headers;
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
      headers.clear();
      transfer.inRedirect = IsRedirectStatusLine(line);
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
      headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
      if (transfer.inRedirect && SameName(headers.back().first, "Location") && !transfer.MayFollow(headers.back().second)) {
        return 0;
      }
    }
    return size * count;
  }
};

HttpClient::HttpClient(HttpClientOptions options) : _options(std::move(options)) {
  InitCurlOnce();
  _multi = curl_multi_init();
  if (!_multi) throw std::runtime_error("HttpClient: curl_multi_init failed");
}

HttpClient::~HttpClient() {
  if (_destroyedFlag) *_destroyedFlag = true;
  // Dropping a callback may resume a task that sends again: its request is dropped in turn.
  while (!_transfers.empty() || !_ready.empty()) {
    auto transfers = std::move(_transfers);
    auto ready = std::move(_ready);
    _transfers.clear();
    _ready.clear();
  }
  curl_multi_cleanup(_multi);
}

RequestId HttpClient::Send(HttpRequest request, Callback onComplete) {
  const RequestId id = _nextId++;
  if (auto problem = Problem(request); !problem.empty()) {
    return Refuse(id, std::move(onComplete), std::move(problem));
  }

  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->multi = _multi;
  transfer->body = std::move(request.body);
  transfer->redirects = request.redirects;
  if (const auto address = ReadUrl(request.url)) transfer->origin = address->second;
  transfer->easy = curl_easy_init();
  if (!transfer->easy) return Refuse(id, std::move(onComplete), "could not create a curl transfer");

  bool hasContentType = false;
  bool headersOk = true;
  for (const auto& [name, value] : request.headers) {
    hasContentType = hasContentType || SameName(name, "Content-Type");
    // curl drops a header given as "Name:"; "Name;" sends it with an empty value.
    headersOk = headersOk && transfer->AddHeader(value.empty() ? name + ";" : name + ": " + value);
  }
  // No "Expect: 100-continue" round trip on large bodies.
  headersOk = headersOk && transfer->AddHeader("Expect:");
  // A POST body goes out as given: no form content type implied by curl.
  if (!hasContentType) headersOk = headersOk && transfer->AddHeader("Content-Type:");
  if (!headersOk) return Refuse(id, std::move(onComplete), "could not build the request headers");

  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!_options.caBundlePath.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, _options.caBundlePath.c_str());
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.redirects == Redirects::kNone ? 0L : 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }

  if (const CURLMcode added = curl_multi_add_handle(_multi, easy); added != CURLM_OK) {
    return Refuse(id, std::move(onComplete), curl_multi_strerror(added));
  }
  transfer->attached = true;
  transfer->onComplete = std::move(onComplete);
  _transfers.emplace(id, std::move(transfer));
  return id;
}

RequestId HttpClient::Refuse(RequestId id, Callback onComplete, std::string problem) {
  HttpResponse response;
  response.error = std::move(problem);
  _ready.push_back({id, std::move(onComplete), std::move(response)});
  return id;
}

void HttpClient::Poll() {
  if (_polling) return;
  _polling = true;
  bool destroyed = false;
  _destroyedFlag = &destroyed;

  int running = 0;
  curl_multi_perform(_multi, &running);
  while (_options.waitForAnswers && running > 0) {
    curl_multi_poll(_multi, nullptr, 0, kWaitSliceMs, nullptr);
    curl_multi_perform(_multi, &running);
  }
  // Transfers that ended by this Poll() are delivered in the order they were sent, not in the
  // order the network happened to finish them.
  std::map<RequestId, std::pair<Transfer*, CURLcode>> ended;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    ended.emplace(transfer->id, std::make_pair(transfer, message->data.result));
  }
  for (const auto& [id, end] : ended) Finish(*end.first, end.second);

  // Only what is ready now; anything queued by the callbacks below waits for the next Poll().
  for (size_t count = _ready.size(); count > 0 && !_ready.empty(); --count) {
    {
      Completion completion = std::move(_ready.front());
      _ready.pop_front();
      try {
        if (!completion.cancelled && completion.onComplete) completion.onComplete(completion.response);
      } catch (...) {
        Log::Unhandled(std::current_exception());
      }
    }  // the callback is destroyed here, which may run code as well
    if (destroyed) return;
  }
  _destroyedFlag = nullptr;
  _polling = false;
}

void HttpClient::Finish(Transfer& transfer, CURLcode result) {
  HttpResponse response;
  if (!transfer.refusedRedirect.empty()) {
    response = std::move(transfer.response);
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.error = transfer.RefusalText();
    response.refusedRedirect = std::move(transfer.refusedRedirect);
  } else if (result == CURLE_OK) {
    response = std::move(transfer.response);
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.isHttpError = response.status >= 400;
  } else {
    response.isNetworkError = true;
    response.error = curl_easy_strerror(result);
  }
  _ready.push_back({transfer.id, std::move(transfer.onComplete), std::move(response)});
  _transfers.erase(transfer.id);
}

void HttpClient::Cancel(RequestId id) {
  // Taken out before it is destroyed: destroying its callback may run code that uses the client.
  if (auto transfer = _transfers.extract(id)) return;
  for (auto& completion : _ready) {
    if (completion.id == id) completion.cancelled = true;
  }
}

size_t HttpClient::PendingCount() const {
  return _transfers.size() + static_cast<size_t>(std::count_if(_ready.begin(), _ready.end(),
                                                               [](const Completion& c) { return !c.cancelled; }));
}

}  // namespace Kiln
