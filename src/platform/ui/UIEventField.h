#pragma once
// A UIEvent field reads as its list of persistent calls. For sources that describe one.
#include "platform/content/FieldCodecs.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

template <> struct FieldCodec<UIEvent> {
    static void Read(const Json& j, UIEvent& v, FieldReader& r) {
        FieldCodec<std::vector<PersistentCall>>::Read(j, v.persistentCalls, r);
    }
    static Json Write(const UIEvent& v, FieldWriter& w) {
        return FieldCodec<std::vector<PersistentCall>>::Write(v.persistentCalls, w);
    }
    static void Remap(UIEvent& v, const CloneContext& ctx) {
        FieldCodec<std::vector<PersistentCall>>::Remap(v.persistentCalls, ctx);
    }
};

} // namespace Platform
