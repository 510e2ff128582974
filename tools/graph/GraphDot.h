// The application graph in Graphviz DOT, drawn from what the code wired: one node per
// instance (role and class), grouped by subsystem, one edge per recorded link labelled
// with its point and handler, data links dashed, the mended additions marked.
#pragma once

#include <string>

// The DOT text of the graph as recorded so far; the application must have been built.
std::string applicationGraphDot();
