/*
 * Recycles parameter bindings through one module-wide list. Taking pops the last free binding, or
 * makes a new one when the list is empty. Returning clears the binding and keeps it for the next
 * take; a null pointer is dropped.
 */
#include "BindingPool.h"

#include <vector>

namespace feedmultiparam {

namespace {

std::vector<std::unique_ptr<PLUGIN_PARAMETER>>& freeList() {
    static std::vector<std::unique_ptr<PLUGIN_PARAMETER>> list;
    return list;
}

}  // namespace

std::unique_ptr<PLUGIN_PARAMETER> takeBinding() {
    auto& list = freeList();
    if (list.empty()) return std::make_unique<PLUGIN_PARAMETER>();
    auto binding = std::move(list.back());
    list.pop_back();
    return binding;
}

void returnBinding(std::unique_ptr<PLUGIN_PARAMETER> binding) {
    if (!binding) return;
    binding->clear();
    freeList().push_back(std::move(binding));
}

}  // namespace feedmultiparam
