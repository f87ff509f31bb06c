#pragma once
// Sets the content fields of an object the way content files do, references by "@Name" among
// a few given objects, so tests wire private fields through their registered names.
#include "platform/content/FieldCodecs.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace CoreTest {

class NamedObjects : public Platform::FieldReader {
public:
    explicit NamedObjects(std::initializer_list<Platform::Object*> objects) : _objects(objects) {}

    void Error(std::string reason) override { errors.push_back(reason); }
    void Enter(std::string_view) override {}
    void Enter(size_t) override {}
    void Leave() override {}
    Platform::Object* Resolve(const std::string& text, const Platform::RefRequest& request) override {
        for (Platform::Object* o : _objects)
            if (text == "@" + o->name() && request.accepts(o)) return o;
        errors.push_back("unresolved " + text);
        return nullptr;
    }
    std::filesystem::path ResolveFile(const std::string&) override { return {}; }

    std::vector<std::string> errors;

private:
    std::vector<Platform::Object*> _objects;
};

inline void Fill(Platform::Object& object, const Platform::Json& fields,
                 std::initializer_list<Platform::Object*> known = {}) {
    const Platform::TypeInfo* type = Platform::TypeRegistry::Of(object);
    ASSERT_NE(type, nullptr) << "type not registered";
    NamedObjects reader(known);
    Platform::ContentDetail::ReadFields(*type, type->Cast(&object), fields, reader);
    EXPECT_TRUE(reader.errors.empty()) << reader.errors.front();
}

} // namespace CoreTest
