/*
 * Holds the process-wide service instances and lends them out as raw pointers. An Install call
 * replaces the stored shared_ptr, so a pointer fetched earlier stays valid only while someone else
 * still shares that instance. The globals have no lock, so installing and looking up must not
 * overlap across threads. The two helpers at the end build on the value types: a plain read on top
 * of ReadEntry, and a text form for stored values.
 */
#include "platform/services/services.h"

#include <sstream>

namespace services {

namespace {
std::shared_ptr<Auth> g_auth;
std::shared_ptr<RealtimeDatabase> g_db;
std::shared_ptr<RewardedVideo> g_video;
std::shared_ptr<GameBackend> g_backend;
std::shared_ptr<SocialSignIn> g_social;
ConsentPrompt* g_prompt = nullptr;
std::string g_deviceId;
}  // namespace

Auth* DefaultAuth() {
    return g_auth.get();
}
RealtimeDatabase* DefaultDatabase() {
    return g_db.get();
}
RewardedVideo* DefaultRewardedVideo() {
    return g_video.get();
}
GameBackend* DefaultBackend() {
    return g_backend.get();
}
SocialSignIn* DefaultSocialSignIn() {
    return g_social.get();
}
ConsentPrompt* DefaultConsentPrompt() {
    return g_prompt;
}
void InstallBackend(std::shared_ptr<GameBackend> backend) {
    g_backend = std::move(backend);
}
void InstallSocialSignIn(std::shared_ptr<SocialSignIn> social) {
    g_social = std::move(social);
}
void SetConsentPrompt(ConsentPrompt* prompt) {
    g_prompt = prompt;
}
const std::string& DeviceUniqueIdentifier() {
    return g_deviceId;
}
void InstallDeviceId(std::string id) {
    g_deviceId = std::move(id);
}
void InstallRewardedVideo(std::shared_ptr<RewardedVideo> video) {
    g_video = std::move(video);
}
void InstallAuth(std::shared_ptr<Auth> auth) {
    g_auth = std::move(auth);
}
void InstallDatabase(std::shared_ptr<RealtimeDatabase> db) {
    g_db = std::move(db);
}
// The consent prompt, which is not owned, and the device id keep their values.
void UninstallAll() {
    // The social sign-in and the back end may lean on the auth session: they go first.
    g_social.reset();
    g_backend.reset();
    g_auth.reset();
    g_db.reset();
    g_video.reset();
}

std::string BackendError::GenerateErrorReport() const {
    // "NotLoggedIn" with the message "no session" gives "NotLoggedIn: no session"; without a
    // message there is no dangling colon.
    return errorMessage.empty() ? error : error + ": " + errorMessage;
}

void RealtimeDatabase::Read(const std::string& path,
                            std::function<void(TaskStatus status, const DbValue& value)> done) {
    ReadEntry(path, [done = std::move(done)](TaskStatus status, const DbEntry& entry) {
        if (done) done(status, entry.value);
    });
}

std::string ToText(const DbValue& value) {
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            std::ostringstream ss;
            // 17 significant digits let any double be read back exactly, so 0.1 comes out as
            // 0.10000000000000001, while 2.0 comes out as "2", just like the integer.
            ss.precision(17);
            ss << v;
            return ss.str();
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(V{}, value);
}

}  // namespace services
