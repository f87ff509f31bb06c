#pragma once
// What a header needs to make a class content: BOWMAN_CONTENT in the class body, BOWMAN_ENUM
// next to an enum. No JSON here; the registry is TypeRegistry.h, the field kinds FieldCodecs.h.
//
//   // LevelHandler.h
//   class LevelHandler : public NorvaneSystem {
//       BOWMAN_CONTENT(LevelHandler);
//       ...
//   };
//   // LevelHandler.cpp, which includes "platform/content/FieldCodecs.h":
//   void LevelHandler::DescribeContent(Platform::TypeBuilder<LevelHandler>& t) {
//       t.Base<NorvaneSystem>();
//       t.Field("_onLevelSpawned", &LevelHandler::_onLevelSpawned);
//       t.Method("Attack", &LevelHandler::Attack);
//   }
//   // gameflow/GameflowTypes.cpp, the folder's list that the programs call:
//   TypeRegistry::Register<LevelHandler>("LevelHandler");
//
// A new type is one Register line in its folder's list; a type left out of every list reads
// as "unknown type" to the loader and to `bowman --check-content`.
//
// Enums read by name once their names are declared next to them, at namespace scope:
//   BOWMAN_ENUM(Direction, {{"Left", Direction::Left}, {"Right", Direction::Right}});
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class TypeAccess;
template <class T> class TypeBuilder;
} // namespace Platform

// In a class body; leaves the access of what follows unchanged.
#define BOWMAN_CONTENT(Type)                                                                                 \
    friend class ::Platform::TypeAccess;                                                                     \
    friend constexpr bool BowmanIsContentType(Type*) {                                                       \
        return true;                                                                                         \
    }                                                                                                        \
    static void DescribeContent(::Platform::TypeBuilder<Type>& t)

// At namespace scope next to the enum: BOWMAN_ENUM(Mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}});
#define BOWMAN_ENUM(Enum, ...)                                                                               \
    [[maybe_unused]] inline const std::vector<std::pair<std::string_view, Enum>>& BowmanEnumNames(Enum*) {   \
        static const std::vector<std::pair<std::string_view, Enum>> names = __VA_ARGS__;                     \
        return names;                                                                                        \
    }                                                                                                        \
    static_assert(true)

// A type's own source file does not register it: this points a stray registration to its list.
#define BOWMAN_REGISTER(Type, Name)                                                                          \
    static_assert(false, "register " #Type " in its folder's Register<Folder>Types() list "                  \
                         "(<Folder>Types.cpp; see platform/content/ContentType.h)")
