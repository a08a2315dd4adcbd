#pragma once

#include <gtest/gtest.h>

#include <string>

#include "server/http_client.h"
#include "support/server_process.h"

namespace vptest {

// One server per store for the whole test binary: the tests make their own users, so they do
// not see one another's data.
inline ServerProcess& SharedServer(const std::string& store) {
    if (store == "postgresql") {
        static auto pg = ServerProcess::Postgres();
        return *pg;
    }
    static auto sqlite = ServerProcess::Sqlite();
    return *sqlite;
}

// Tests that run once on each store.
class OnEachStore : public ::testing::TestWithParam<std::string> {
  protected:
    ServerProcess& server() { return SharedServer(GetParam()); }
    Api api() { return Api(server().Url()); }
};

inline std::string StoreName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param == "postgresql" ? "PostgreSQL" : "SQLite";
}

inline std::string CreditsPath(const std::string& uid) {
    return "/v1/db/users/" + uid + "/credits";
}

}  // namespace vptest
