/*
 * Keeps one process-wide callback together with the owner that set it. Each setReceiver replaces
 * the previous receiver, clearReceiver only removes a receiver set by the same owner, and send
 * calls the callback when there is one.
 */
#include "ContentNotice.h"

#include <utility>

namespace {
struct Receiver {
    const void* owner = nullptr;
    std::function<void()> notify;
};
Receiver& receiver() {
    static Receiver r;
    return r;
}
} // namespace

namespace ContentNotice {

void setReceiver(const void* owner, std::function<void()> r) {
    receiver() = Receiver{owner, std::move(r)};
}

void clearReceiver(const void* owner) {
    if (receiver().owner == owner)
        receiver() = Receiver{};
}

void send() {
    if (receiver().notify)
        receiver().notify();
}

} // namespace ContentNotice
