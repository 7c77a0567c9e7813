#pragma once
// Gives constrained views their frames. Each axis of a view is settled from what its equal
// constraints fix (two of edge, edge, centre and size; one edge or centre keeps the current size);
// what no constraint fixes keeps its current value. The pass repeats until no frame moves, so a
// view pinned below another follows it when that one changes size. Contradictions and cycles
// end after a bounded number of passes with the last frames computed.

class UIView;

class LayoutEngine {
public:
    // Lays out every constrained view below `root` (the root keeps its frame).
    static void solve(UIView& root);
};
