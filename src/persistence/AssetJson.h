#pragma once
// An asset's own JSON text, as the saved-data file stores it: the compact object of its stored
// fields. A reactive variable is {"val": value} (a number, true or false, a string, or
// {"x","y"(,"z")}); another registered asset writes its content fields, assets as "@Name".
#include "platform/scene/Asset.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace AssetJson {

using OrderedJson = nlohmann::ordered_json;

// Compact, printable ASCII only: quotation mark and backslash escaped, \b \f \n \r \t, and
// "\u" with four lower-case hex digits for every other code unit below 32 or above 126.
std::string Dump(const OrderedJson& value);
// How a value reads in a message: `"abc"`, `2.5`, `an object`, `a list`.
std::string Describe(const OrderedJson& value);
// The shortest number text that reads back as exactly `value`; null when it is not finite.
OrderedJson Number(float value);

// Nothing when the asset holds a number JSON cannot hold (infinite, not a number); `fault` then
// says where.
std::optional<std::string> Write(const Platform::Asset& asset, std::string& fault);
// Overwrites the fields that `text` holds, keeping the others. Nothing on success, else why the
// text could not be used; a field that does not fit is left as it was.
std::optional<std::string> Apply(Platform::Asset& asset, std::string_view text);

} // namespace AssetJson
