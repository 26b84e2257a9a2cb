#pragma once
// Which children a value selects: by index (first child 0 or 1, with the
// special values for all off and all on) or by the value rescaled from a data
// range onto the children.

#include <vector>

namespace feedselector {

struct SelectionRule {
    bool firstIsOne = false;
    bool useScale = false;
    float dataMin = 0, dataMax = 100;
    bool selectUntil = false;
};

struct Selection {
    std::vector<bool> on;  // one per child
    int index = 0;         // the index kept to tell a change
};

Selection select(const SelectionRule& rule, const char* value, int children);

// Alpha progress in percent of a dissolve of `time` frames with `left` frames
// to go, held within 0 to 100.
float dissolveProgress(int time, int left);

}  // namespace feedselector
