#pragma once

#include <string>
#include <vector>

namespace engine {

// What the device would have done, recorded so tests can check it.
struct Recorder {
    struct Played {
        std::string clip;
        float volume = 1;
        bool oneShot = false;
        double time = 0;
    };
    std::vector<Played> played;
    int vibrations = 0;
    std::vector<std::string> openedUrls;
    int quitRequests = 0;
    bool keepScreenOn = false;

    // Clips played since index `from` with this name.
    int CountPlayed(const std::string& clip, size_t from = 0) const;
};

// Where the desktop plugs in its real window, speaker and link opener.
class DeviceHooks {
  public:
    virtual ~DeviceHooks() = default;
    virtual void Vibrate() {}
    virtual void OpenUrl(const std::string&) {}
    virtual void Quit() {}
    virtual void KeepScreenOn(bool) {}
};

// Application calls of the device.
class Application {
  public:
    explicit Application(Recorder& rec) : rec_(rec) {}
    void OpenUrl(const std::string& url);
    void Quit();
    void SetKeepScreenOn(bool on);
    void Vibrate();
    void SetHooks(DeviceHooks* hooks) { hooks_ = hooks; }

  private:
    Recorder& rec_;
    DeviceHooks* hooks_ = nullptr;
};

}  // namespace engine
