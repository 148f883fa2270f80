#include "ui/step_kinds.h"

namespace linework {

// Each entry sits at its own kind's place: a lookup is an index.
static_assert([] {
    for (size_t n = 0; n < kStepKinds.size(); ++n)
        if (kStepKinds[n].kind != n) return false;
    return true;
}());

bool StepAcceptsValue(const StepKind& kind, const CommandState& state) {
    if ((state.option6 & 1) != 0) return true;
    return kind.value == StepValue::SecondPoint && state.step >= 1;
}

PushRequest StepRequest(uint8_t kind) {
    const StepKind& entry = StepKindOf(kind);
    PushRequest request;
    request.kind = kind;
    request.pointsNeeded = entry.points;
    request.option5 = entry.rectangleBand ? 1 : 0;
    return request;
}

}  // namespace linework
