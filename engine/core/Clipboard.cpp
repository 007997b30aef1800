#include "engine/core/Clipboard.h"

#include <utility>

namespace engine {

namespace {
// Owned by the window, which outlives every process scope: not reset with the process.
Clipboard::Writer& Current() {
    static Clipboard::Writer writer;
    return writer;
}
}  // namespace

void Clipboard::Install(Writer writer) {
    Current() = std::move(writer);
}

bool Clipboard::available() {
    return static_cast<bool>(Current());
}

bool Clipboard::SetText(const std::string& text) {
    return Current() && Current()(text);
}

}  // namespace engine
