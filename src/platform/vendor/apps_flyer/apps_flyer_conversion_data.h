#pragma once

#include <string>

namespace Kiln::AppsFlyer {

// What the AppsFlyer SDK calls on the component of the object named "AppsFlyerObject" when it
// has the install's attribution: conversion-data texts as JSON objects, errors as plain text.
class IAppsFlyerConversionData {
 public:
  virtual ~IAppsFlyerConversionData() = default;
  virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void OnConversionDataFail(const std::string& error) = 0;
  virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

}  // namespace Kiln::AppsFlyer
