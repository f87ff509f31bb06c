/*
 * Holds the single channel observer; an empty one makes _active null, so Notify skips Report.
 */
#include "core/Channel.h"

namespace Norvane::Systems::Core::Events {

void ChannelWatch::Set(Observer observer) {
    // Static, because _active still points at it after Set returns.
    static Observer held;
    held = std::move(observer);
    _active = held ? &held : nullptr;
}

void ChannelWatch::Report(const Platform::Asset& channel) {
    (*_active)(channel);
}

} // namespace Norvane::Systems::Core::Events
