/*
 * Registers the value of each concrete variable as a content field, under the same key for every
 * type. Change notification plays no part here; it belongs to SetValue in the template.
 */
#include "core/ReactiveVariable.h"

#include "platform/content/FieldCodecs.h"

namespace Norvane::Systems::Core::ReactiveVariables {

void BoolVariable::DescribeContent(Platform::TypeBuilder<BoolVariable>& t) {
    // The protected base member has to be named through the derived class; a pointer formed
    // through the base template would not compile.
    t.Field("val", &BoolVariable::val);
}
void IntVariable::DescribeContent(Platform::TypeBuilder<IntVariable>& t) {
    t.Field("val", &IntVariable::val);
}
void FloatVariable::DescribeContent(Platform::TypeBuilder<FloatVariable>& t) {
    t.Field("val", &FloatVariable::val);
}
void StringVariable::DescribeContent(Platform::TypeBuilder<StringVariable>& t) {
    t.Field("val", &StringVariable::val);
}
void Vector2Variable::DescribeContent(Platform::TypeBuilder<Vector2Variable>& t) {
    t.Field("val", &Vector2Variable::val);
}
void Vector3Variable::DescribeContent(Platform::TypeBuilder<Vector3Variable>& t) {
    t.Field("val", &Vector3Variable::val);
}

} // namespace Norvane::Systems::Core::ReactiveVariables
