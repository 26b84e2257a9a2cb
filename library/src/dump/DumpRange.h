// The element range rule shared by the value and array dumps.
#pragma once

namespace fontis_dump {

// from below 0 means every element; to below 0 means just `from`.
inline void normaliseRange(int n, int& from, int& to) {
    if (from < 0) {
        from = 0;
        to = n - 1;
    } else if (to < 0) {
        to = from;
    }
}

// First and last element actually written (a reversed range writes its first only).
inline void writtenSpan(int n, int from, int to, int& first, int& last) {
    first = from < n - 1 ? from : n - 1;
    last = to < n - 1 ? to : n - 1;
    if (last < first) last = first;
}

}  // namespace fontis_dump
