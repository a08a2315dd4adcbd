#pragma once

#include <optional>
#include <string>

#include "http_message.h"

namespace vpserver {

// The browser build's files from one folder, for GET and HEAD of paths outside /v1/.
class WebFiles {
  public:
    // Throws std::runtime_error when `folder` is not a folder.
    explicit WebFiles(const std::string& folder);

    // The file the decoded `path` names ("/" and folders give their index.html), or nullopt
    // when there is none or the path would climb out of the folder. Sent as the smallest of
    // the file and its .br and .gz copies beside it that `acceptEncoding` (the request's
    // Accept-Encoding) allows, with Content-Encoding, and Vary when it has copies.
    std::optional<Response> Serve(const std::string& path,
                                  const std::string& acceptEncoding = "") const;

  private:
    std::string folder_;
};

// The Content-Type a browser insists on for a file name, by its extension.
std::string ContentTypeOf(const std::string& name);

}  // namespace vpserver
