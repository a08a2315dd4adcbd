#include "scenes/content.h"

namespace scenes {

namespace {
Content& Slot() {
    static Content c;
    return c;
}
}  // namespace

const Content& CurrentContent() {
    return Slot();
}
void SetContent(Content content) {
    Slot() = std::move(content);
}

}  // namespace scenes
