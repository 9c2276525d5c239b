// Lists that keep themselves sorted by caption sort once after a load has added its rows, not
// once for every row: a configuration of many pool or profile lines would otherwise load in time
// that grows with the square of its lines. Both editors' readers hold one over their pass.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "ComCtrls.h"

class SortOnce {
public:
    explicit SortOnce(std::initializer_list<TListView*> views) {
        for (TListView* view : views) {
            Views.emplace_back(view, view->SortType());
            view->SetSortType(stNone);
        }
    }
    // Each list takes its sort type back and with it sorts once.
    ~SortOnce() {
        for (const auto& [view, sort] : Views) view->SetSortType(sort);
    }
    SortOnce(const SortOnce&) = delete;
    SortOnce& operator=(const SortOnce&) = delete;

private:
    std::vector<std::pair<TListView*, TSortType>> Views;
};
