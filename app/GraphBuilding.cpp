// The graph builder's helpers; see GraphBuilding.h.
#include "app/GraphBuilding.h"

void configureArith(ArithElement* element, const ArithSettings& settings) {
    element->operation = settings.operation;
    element->operand1 = settings.operand1;
    element->operand2 = settings.operand2;
    element->realResult = settings.realResult;
    element->setErrorResult(settings.errorResult);
    element->setDegrees(settings.degrees);
}

void configureFormatter(TextFormatter* formatter, std::int32_t argumentCount,
                        const char16_t* pattern) {
    formatter->setArgumentCount(argumentCount);
    formatter->pattern.assign(pattern);
    formatter->skipInserted = 1;
}

void placeElement(VisualElement* element, std::int32_t left, std::int32_t top, std::int32_t width,
                  std::int32_t height) {
    element->left = left;
    element->top = top;
    element->width = width;
    element->height = height;
}
