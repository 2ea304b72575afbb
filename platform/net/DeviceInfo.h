#pragma once
// What every request tells the server about the program and the device: the
// "User-Agent" and "Accept-Language" headers. The application sets the
// device description once at start-up; until then it is read from this machine.

#include <cstdint>
#include <string>
#include <string_view>

namespace net {

struct DeviceInfo {
    std::string executableName;  // the program's file name
    std::string version;         // the program's version
    std::string deviceModel;
    std::string systemName;
    std::string systemVersion;
    double screenScale = 1.0;

    // Read from this machine: executable, "Linux", the kernel release, the machine type.
    static DeviceInfo fromSystem();
};

void setDeviceInfo(DeviceInfo info);
DeviceInfo deviceInfo();
// Grows with every setDeviceInfo(): what is built from the device
// description is built again only when it changed.
std::uint64_t deviceInfoGeneration();

// "name/version (model; system version; Scale/2.00)".
std::string userAgent(const DeviceInfo& info);
// The current device's, formatted once per device description.
std::string userAgent();

// The preferred languages from the environment's LANGUAGE (a colon-separated
// list) and the messages locale (LC_ALL, LC_MESSAGES or LANG), as "zh-Hans;q=1, en-US;q=0.9": Chinese of the
// mainland and Singapore is "zh-Hans", of Taiwan, Hong Kong and Macao "zh-Hant"; "C" and "POSIX" are skipped;
// at most six; "en" when nothing is left.
std::string acceptLanguage(std::string_view languageVariable, std::string_view messagesLocale);
// From the process environment, read once.
std::string acceptLanguage();

}  // namespace net
