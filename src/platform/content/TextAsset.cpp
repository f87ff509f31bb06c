/*
 * Fills _text from the named file when the asset is enabled, in binary mode so that line endings
 * arrive unchanged; with no file named, text given inline in content stays as it is.
 */
#include "platform/content/TextAsset.h"

#include "platform/content/FieldCodecs.h"
#include "platform/log/EngineLog.h"

#include <fstream>
#include <sstream>

namespace Platform {

void TextAsset::DescribeContent(TypeBuilder<TextAsset>& t) {
    t.Field("file", &TextAsset::_file);
    t.Field("text", &TextAsset::_text);
}

void TextAsset::OnEnable() {
    if (_file.empty()) return;
    std::ifstream in(_file.full, std::ios::binary);
    if (!in) {
        EngineLog::Error("TextAsset \"" + name() + "\": cannot read " + _file.full.string());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    _text = text.str();
}

} // namespace Platform
