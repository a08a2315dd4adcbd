#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A record for tests and the runner's checks, numbered from the start of the run like the
// log: past its capacity the oldest half goes, so a long session does not grow it.
template <class T>
class Recording {
  public:
    void push_back(T item) {
        items_.push_back(std::move(item));
        if (items_.size() > capacity_) {
            const size_t drop = items_.size() - capacity_ / 2;
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(drop));
            dropped_ += drop;
        }
    }
    // Forgets what is kept; the numbering goes on.
    void clear() {
        dropped_ += items_.size();
        items_.clear();
    }
    void SetCapacity(size_t n) { capacity_ = std::max<size_t>(n, 2); }
    size_t firstIndex() const { return dropped_; }
    size_t endIndex() const { return dropped_ + items_.size(); }
    const T& At(size_t index) const { return items_[index - dropped_]; }

    // What is kept, oldest first.
    const std::vector<T>& kept() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](size_t i) const { return items_[i]; }
    const T& back() const { return items_.back(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<T> items_;
    size_t capacity_ = 4096;
    size_t dropped_ = 0;
};

// What the device would have done, recorded so tests and scripts can check it.
struct Recorder {
    struct Played {
        std::string clip;
        float volume = 1;
        bool oneShot = false;
        double time = 0;
    };
    Recording<Played> played;
    int vibrations = 0;
    Recording<std::string> openedUrls;
    int quitRequests = 0;
    bool keepScreenOn = false;

    // Clips with this name played from the clip numbered `from` on (those still kept).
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
