/*
 * Binds both adapters by interface; FromNew names the settings KestrelBootstrap is constructed
 * from, while AppsFlyerSdkIdSource needs no arguments.
 */
#include "app/bootstrap_ports_installer.h"

#include "app/apps_flyer_sdk_id_source.h"
#include "app/kestrel_bootstrap.h"

namespace App {

void BootstrapPortsInstaller::Install(Kiln::Container& container) {
  container.Bind<KestrelBootstrap>().As<IKestrelBootstrap>().FromNew<KestrelSdk::Core::SdkSettings>().AsSingle();
  container.Bind<AppsFlyerSdkIdSource>().As<IAppsFlyerIdSource>().AsSingle();
}

}  // namespace App
