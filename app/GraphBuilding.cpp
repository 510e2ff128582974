// The graph builder's helpers; see GraphBuilding.h.
#include "app/GraphBuilding.h"

// Sets only the element's own fields. Links into it get their method from the settings passed to
// wireArithLink, so both calls need the same constant; changing the element's operation later
// would not redirect a link already made.
void configureArith(ArithElement* element, const ArithSettings& settings) {
    element->operation = settings.operation;
    element->operand1 = settings.operand1;
    element->operand2 = settings.operand2;
    element->realResult = settings.realResult;
    element->setErrorResult(settings.errorResult);
    element->setDegrees(settings.degrees);
}

// The position in the table is the operation code, so the opNone entries must stay: they keep
// opExp at 30, opMin at 38 and opMax at 39.
const char* arithMethodName(ArithOp operation) {
    static constexpr const char* names[ArithElement::codeCount] = {
        "opAdd",          "opSubtract",  "opMultiply",   "opDivide",
        "opAnd",          "opOr",        "opXor",        "opIntDivide",
        "opIntRemainder", "opShiftLeft", "opShiftRight", "opNone",
        "opCos",          "opSin",       "opTan",        "opCot",
        "opNone",         "opNone",      "opNone",       "opCosh",
        "opSinh",         "opTanh",      "opNone",       "opNone",
        "opNone",         "opNone",      "opNone",       "opNone",
        "opNone",         "opNone",      "opExp",        "opSquare",
        "opSqrt",         "opAbs",       "opSign",       "opTruncToMultiple",
        "opNone",         "opNone",      "opMin",        "opMax"};
    // The unsigned cast leaves only the upper bound to check; a code of 40 or more gives opNone
    // instead of reading past the table.
    const auto code = static_cast<std::uint8_t>(operation);
    return code < ArithElement::codeCount ? names[code] : "opNone";
}

const Link* wireArithLink(ArithElement* target, const ArithSettings& settings, std::uint16_t index,
                          const char* sourceRole, const char* sourcePoint, const char* targetRole) {
    // The method depends on a settings value, so it is looked up by operation here instead of
    // being named in the code as WIRE does.
    const Link* made = newLink(target, ArithElement::methodFor(settings.operation), index);
    recordLinkNames(
        {made, sourceRole, sourcePoint, targetRole, arithMethodName(settings.operation)});
    return made;
}

// Callers run this before they link argumentSources, which it leaves alone.
void configureFormatter(TextFormatter* formatter, std::int32_t argumentCount,
                        const char16_t* pattern) {
    formatter->setArgumentCount(argumentCount);
    formatter->pattern.assign(pattern);
    formatter->skipInserted = 1;
}

// Only stores the numbers; the set-up functions call it before init, which creates or shows the
// control with them.
void placeElement(VisualElement* element, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height) {
    element->left = left;
    element->top = top;
    element->width = width;
    element->height = height;
}
