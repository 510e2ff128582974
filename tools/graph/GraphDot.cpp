// Writes the DOT text from the instance table (app/Instances.h) and the table of link
// names that the wiring recorded. Nothing here looks at the elements themselves, so the
// picture shows exactly what the builder wired.
#include "tools/graph/GraphDot.h"

#include "app/Instances.h"
#include "runtime/LinkNames.h"

#include <sstream>
#include <string_view>

namespace {

// Subsystems in the order their clusters are drawn, with their captions.
struct Cluster {
    std::string_view subsystem;
    std::string_view caption;
};
constexpr Cluster clusters[] = {
    {"controls", "controls"},
    {"startup", "start-up"},
    {"requests", "requests"},
    {"statistics", "statistics"},
};

// A data input asks its target for a value: its point is a source.
bool isDataLink(std::string_view point) {
    return point == "source" || point.ends_with("Source") || point.starts_with("argumentSources");
}

void writeNodes(std::ostringstream& out, const Cluster& cluster) {
    out << "    subgraph cluster_" << cluster.subsystem << " {\n";
    out << "        label=\"" << cluster.caption << "\";\n";
    for (const InstanceDescriptor& instance : instanceTable) {
        if (instance.subsystem != cluster.subsystem) {
            continue;
        }
        out << "        " << instance.role << " [label=\"" << instance.role << "\\n"
            << instance.className;
        if (instance.mended) {
            out << "\\n(added: no statistics after an error)\", style=\"filled,bold\", "
                   "fillcolor=\"#fde7c4\"";
        } else {
            out << "\"";
        }
        out << "];\n";
    }
    out << "    }\n";
}

void writeEdge(std::ostringstream& out, const LinkNames& names) {
    out << "    " << names.sourceRole << " -> " << names.targetRole << " [label=\""
        << names.sourcePoint << " \xE2\x86\x92 " << names.handler << "\"";
    if (isDataLink(names.sourcePoint)) {
        out << ", style=dashed";
    }
    out << "];\n";
}

} // namespace

std::string applicationGraphDot() {
    std::ostringstream out;
    out << "// The ping tool's element graph, written by tools/graph from what the\n"
           "// application wires. Solid: events; dashed: data the holder asks for.\n";
    out << "digraph tolvan {\n";
    out << "    rankdir=LR;\n";
    out << "    node [shape=box, fontname=\"DejaVu Sans\", fontsize=10];\n";
    out << "    edge [fontname=\"DejaVu Sans\", fontsize=8];\n";
    for (const Cluster& cluster : clusters) {
        writeNodes(out, cluster);
    }
    for (const LinkNames& names : recordedLinks()) {
        writeEdge(out, names);
    }
    out << "}\n";
    return out.str();
}
