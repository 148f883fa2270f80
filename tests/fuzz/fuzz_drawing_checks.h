// What the drafting imports' fuzz targets check of the records an input added, beyond what the
// sanitizers watch.
#ifndef LINEWORK_TESTS_FUZZ_DRAWING_CHECKS_H
#define LINEWORK_TESTS_FUZZ_DRAWING_CHECKS_H

#include <cstdlib>

#include "drawing/drawing.h"

// Every polyline of the list holds exactly the vertices its last-vertex byte counts: a polyline
// given more vertices than the byte can count (or a record cut shorter than its count) stops the
// run. The byte counts at most 256 vertices, so an adder that took more would store a count that
// wraps round, and the record would hold more vertices than it says.
inline void CheckPolylinesHoldTheirVertices(const linework::Drawing& drawing, linework::EntityHandle head) {
    for (linework::EntityHandle at = head; at != 0; at = drawing[at].Next()) {
        const linework::EntityRecord& record = drawing[at];
        const bool polyline =
            record.Kind() == linework::EntityKind::Polyline || record.Kind() == linework::EntityKind::Polyline3D;
        if (polyline && linework::EntityRecordSize(record.Bytes()) != record.Size()) std::abort();
    }
}

#endif
