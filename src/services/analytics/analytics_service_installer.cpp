/*
 * Registers a single analytics service, so events held before the start and the bootstrap that
 * delivers them meet in one object.
 */
#include "services/analytics/analytics_service_installer.h"

#include "services/analytics/analytics_service.h"

namespace Services::Analytics {

void AnalyticsServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<AnalyticsService>().As<IAnalyticsService>().FromNew<Configs::AnalyticsConfig>().AsSingle();
}

}  // namespace Services::Analytics
