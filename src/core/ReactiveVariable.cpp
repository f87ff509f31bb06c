#include "core/ReactiveVariable.h"

namespace Norvane::Systems::Core::ReactiveVariables {

BOWMAN_REGISTER(BoolVariable, "BoolVariable");
void BoolVariable::DescribeContent(Platform::TypeBuilder<BoolVariable>& t) {
    t.Field("val", &BoolVariable::val);
}
BOWMAN_REGISTER(IntVariable, "IntVariable");
void IntVariable::DescribeContent(Platform::TypeBuilder<IntVariable>& t) {
    t.Field("val", &IntVariable::val);
}
BOWMAN_REGISTER(FloatVariable, "FloatVariable");
void FloatVariable::DescribeContent(Platform::TypeBuilder<FloatVariable>& t) {
    t.Field("val", &FloatVariable::val);
}
BOWMAN_REGISTER(StringVariable, "StringVariable");
void StringVariable::DescribeContent(Platform::TypeBuilder<StringVariable>& t) {
    t.Field("val", &StringVariable::val);
}
BOWMAN_REGISTER(Vector2Variable, "Vector2Variable");
void Vector2Variable::DescribeContent(Platform::TypeBuilder<Vector2Variable>& t) {
    t.Field("val", &Vector2Variable::val);
}
BOWMAN_REGISTER(Vector3Variable, "Vector3Variable");
void Vector3Variable::DescribeContent(Platform::TypeBuilder<Vector3Variable>& t) {
    t.Field("val", &Vector3Variable::val);
}

} // namespace Norvane::Systems::Core::ReactiveVariables
