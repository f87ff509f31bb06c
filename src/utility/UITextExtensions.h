#pragma once
// Texts by their laid-out lines.
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace Norvane::Systems::Utility {

// The source text of each laid-out line, from its first character to the first of the next line
// (the last to the end), tags and breaks included.
std::vector<std::string> GetLinesData(const Platform::Text& text);
// Reverses the order of the words (split at single spaces) within each laid-out line, joins the
// lines with line feeds and sets the result as the text.
void Arabicize(Platform::Text& text);

} // namespace Norvane::Systems::Utility
