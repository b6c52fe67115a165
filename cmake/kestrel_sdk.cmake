# The SDK as an installable package (component "kestrel-sdk"): KestrelSdk::Core, ::Siphon, ::Prism
# and ::Analytics (the hub with its Siphon module), the engine pieces they stand on, the public
# headers under include/kestrel-sdk/, a CMake package configuration with a version file, and a
# pkg-config file. The libraries are static archives, so there is no SONAME; a consumer links
# them into its own program. Versions 1.x keep the public headers source compatible.

set(KESTREL_SDK_VERSION 1.0.0)
set(KESTREL_SDK_COMPONENT kestrel-sdk)

# Writes CPackKestrelSdkConfig.cmake, the settings of the libkestrel-sdk-dev package; call it after
# include(CPack), whose settings it starts from.
function(kestrel_sdk_cpack_config)
  if(TARGET cb_analytics_siphon)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/CPackKestrelSdkConfig.cmake.in
                   ${CMAKE_BINARY_DIR}/CPackKestrelSdkConfig.cmake @ONLY)
  endif()
endfunction()

# Every library of the package, users before what they use, with its exported name and its
# archive's name.
set(KESTREL_SDK_LIBRARIES
  cb_analytics_siphon AnalyticsSiphonModule corvel-analytics-siphon
  cb_analytics AnalyticsHub corvel-analytics
  cb_prism Prism kestrel-prism
  cb_sdk_siphon Siphon kestrel-siphon
  cb_sdk_core Core kestrel-core
  cb_vendor_advertising_id KilnAdvertisingId kiln-advertising-id
  cb_http KilnHttp kiln-http
  cb_json KilnJson kiln-json
  cb_prefs KilnPrefs kiln-prefs
  cb_async KilnAsync kiln-async
  cb_core KilnCore kiln-core)

# The public headers, relative to src/: the SDK's entry points and everything they include. The
# rest of the SDK's headers stay internal.
set(KESTREL_SDK_HEADERS
  platform/core/clock.h
  platform/core/current_instance.h
  platform/core/frame_loop.h
  platform/core/frame_time.h
  platform/core/log.h
  platform/async/awaitables.h
  platform/async/task.h
  platform/async/task_scheduler.h
  platform/async/wait_list.h
  platform/http/http_client.h
  platform/http/http_request.h
  platform/http/http_response.h
  platform/json/json_writer.h
  platform/prefs/preference_store.h
  platform/prefs/preference_store_error.h
  sdk/core/host_loop.h
  sdk/core/kestrel.h
  sdk/core/kestrel_environment.h
  sdk/core/device_properties/device_facts.h
  sdk/core/device_properties/device_props.h
  sdk/core/device_properties/providers/device_ids_props_provider.h
  sdk/core/device_properties/providers/environment_props_provider.h
  sdk/core/device_properties/providers/geo_props_provider.h
  sdk/core/device_properties/providers/locale_props_provider.h
  sdk/core/user_properties/user_props.h
  sdk/core/user_properties/user_props_storage.h
  sdk/core/utils/json.h
  sdk/core/utils/json_request_error.h
  sdk/core/utils/json_web_request_wrapper.h
  sdk/core/utils/storage.h
  sdk/siphon/event_data.h
  sdk/siphon/queue_map.h
  sdk/siphon/siphon.h
  sdk/siphon/siphon_storage.h
  sdk/siphon/user_prop_data.h
  sdk/prism/document_error.h
  sdk/prism/prism.h
  sdk/prism/prism_config.h
  sdk/prism/prism_json.h
  sdk/prism/prism_storage.h
  sdk/prism/parameters/parameter.h
  sdk/prism/parameters/parameter_value_by_condition.h
  sdk/prism/parameters/parameter_variant.h
  sdk/prism/resolvers/experiments/experiments_storage.h
  analytics/analytics.h
  analytics/analytics_value.h
  analytics/modules/analytics_modules.h
  analytics/siphon_module/siphon_analytics_module.h
  analytics/utils/device_clock.h
  analytics/utils/session.h
  analytics/utils/storage.h)

# Builds restricted to some areas (CB_ONLY_AREAS) may lack the SDK.
foreach(library IN LISTS KESTREL_SDK_LIBRARIES)
  if(library MATCHES "^cb_" AND NOT TARGET ${library})
    return()
  endif()
endforeach()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(KESTREL_SDK_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/kestrel-sdk)
set(KESTREL_SDK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KestrelSdk)

# The public names: KestrelSdk::Analytics is the hub with its Siphon module.
add_library(kestrel_sdk_analytics INTERFACE)
target_link_libraries(kestrel_sdk_analytics INTERFACE cb_analytics_siphon cb_analytics)
set_target_properties(kestrel_sdk_analytics PROPERTIES EXPORT_NAME Analytics)

# Link options the archives were built to need (the sanitizers' runtimes in an instrumented
# build) go to whoever links them; a release build has none.
get_directory_property(kestrel_sdk_link_options DIRECTORY ${CMAKE_SOURCE_DIR} LINK_OPTIONS)
foreach(option IN LISTS kestrel_sdk_link_options)
  target_link_options(cb_core INTERFACE $<INSTALL_INTERFACE:${option}>)
endforeach()
list(JOIN kestrel_sdk_link_options " " KESTREL_SDK_PC_LINK_OPTIONS)
target_compile_features(cb_core INTERFACE cxx_std_20)

set(kestrel_sdk_targets kestrel_sdk_analytics)
set(KESTREL_SDK_PC_LIBS "")
while(KESTREL_SDK_LIBRARIES)
  list(POP_FRONT KESTREL_SDK_LIBRARIES library export_name archive_name)
  set_target_properties(${library} PROPERTIES EXPORT_NAME ${export_name} OUTPUT_NAME ${archive_name})
  list(APPEND kestrel_sdk_targets ${library})
  string(APPEND KESTREL_SDK_PC_LIBS " -l${archive_name}")
endwhile()

install(TARGETS ${kestrel_sdk_targets} EXPORT KestrelSdkTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${KESTREL_SDK_COMPONENT}
  INCLUDES DESTINATION ${KESTREL_SDK_INCLUDE_DIR})
foreach(header IN LISTS KESTREL_SDK_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/src/${header} DESTINATION ${KESTREL_SDK_INCLUDE_DIR}/${folder}
          COMPONENT ${KESTREL_SDK_COMPONENT})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/sdk.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libkestrel-sdk-dev
        COMPONENT ${KESTREL_SDK_COMPONENT})

install(EXPORT KestrelSdkTargets NAMESPACE KestrelSdk:: DESTINATION ${KESTREL_SDK_CMAKE_DIR}
        COMPONENT ${KESTREL_SDK_COMPONENT})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/KestrelSdkConfig.cmake.in
  ${CMAKE_BINARY_DIR}/kestrel-sdk/KestrelSdkConfig.cmake INSTALL_DESTINATION ${KESTREL_SDK_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/kestrel-sdk/KestrelSdkConfigVersion.cmake
  VERSION ${KESTREL_SDK_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/kestrel-sdk/KestrelSdkConfig.cmake
              ${CMAKE_BINARY_DIR}/kestrel-sdk/KestrelSdkConfigVersion.cmake
        DESTINATION ${KESTREL_SDK_CMAKE_DIR} COMPONENT ${KESTREL_SDK_COMPONENT})

# The pkg-config file finds the prefix from its own place, so the installed tree can move.
file(RELATIVE_PATH KESTREL_SDK_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" KESTREL_SDK_PC_PREFIX "${KESTREL_SDK_PC_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/kestrel-sdk.pc.in ${CMAKE_BINARY_DIR}/kestrel-sdk/kestrel-sdk.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kestrel-sdk/kestrel-sdk.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT ${KESTREL_SDK_COMPONENT})
