/*
 * Compares the size and write time of the files below a directory with those of the last accepted
 * state, and builds an on-screen bar for an error message. The caller polls Changed and, after a
 * true result, calls Accept, which makes the settled scan the new reference.
 */
#include "ContentWatch.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace fs = std::filesystem;
using namespace Platform;

ContentWatch::ContentWatch(fs::path directory) : _directory(std::move(directory)), _loaded(Scan()) {}

ContentWatch::Stamps ContentWatch::Scan() const {
    Stamps out;
    std::error_code ec;
    // The error_code overloads end the loop instead of throwing, so a directory that cannot be
    // opened gives an empty map.
    for (fs::recursive_directory_iterator it(_directory, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const auto time = it->last_write_time(fileError);
        const auto size = it->file_size(fileError);
        // A file caught between its removal and its replacement shows on the next scan.
        if (!fileError) out[it->path()] = {time, size};
    }
    return out;
}

bool ContentWatch::Changed(Clock::time_point now) {
    if (now < _nextScan) return false;
    _nextScan = now + Interval;
    Stamps current = Scan();
    if (current == _loaded) {
        _changing = false;
        return false;
    }
    // Two scans running must agree: with saves seen at the first scan and again at the second,
    // only a third scan equal to the second returns true.
    const bool settled = _changing && current == _pending;
    _pending = std::move(current);
    _changing = !settled;
    return settled;
}

void ContentWatch::Accept() {
    // After a true Changed this keeps the scan that settled rather than a fresh one, so a file
    // saved since then still counts as changed.
    _loaded = _changing ? Scan() : _pending;
    _changing = false;
}

std::string ShowContentFault(Scene& scene, const std::string& line) {
    static constexpr const char* Name = "Content fault";
    // The old bar goes at once, so that one object of this name remains.
    if (SceneObject* old = scene.Find(Name)) scene.DestroyImmediate(*old);
    SceneObject& root = scene.CreateObject(Name);
    root.AddComponent<RectTransform>();
    root.AddComponent<CanvasScaler>().matchWidthOrHeight = 1.0f;
    root.AddComponent<Canvas>().SetSortingOrder(1000);

    SceneObject& bar = scene.CreateObject("Bar", &root.transform());
    auto& barRect = bar.AddComponent<RectTransform>();
    barRect.SetAnchorMin({0.0f, 1.0f});
    barRect.SetAnchorMax({1.0f, 1.0f});
    barRect.SetPivot({0.5f, 1.0f});
    barRect.SetSizeDelta({0.0f, 260.0f});
    barRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& backdrop = bar.AddComponent<Image>();
    backdrop.SetColor(Color(0.35f, 0.0f, 0.0f, 0.85f));
    backdrop.SetRaycastTarget(false);

    SceneObject& label = scene.CreateObject("Text", &bar.transform());
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.SetAnchorMin({0.0f, 0.0f});
    labelRect.SetAnchorMax({1.0f, 1.0f});
    labelRect.SetSizeDelta({-40.0f, -20.0f});
    labelRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& text = label.AddComponent<Text>();
    text.SetText(line);
    text.SetFontSize(34);
    text.SetAlignment(TextAnchor::MiddleLeft);
    // The message is shown literally, even when it contains what looks like markup.
    text.SetSupportRichText(false);
    text.SetColor(Color(1.0f, 0.92f, 0.85f, 1.0f));
    text.SetRaycastTarget(false);
    return text.text();
}
