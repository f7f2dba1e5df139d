#pragma once

#include "view/analysis_view.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The fields' values as the analysis last wrote them, kept the way they were written and turned
// into text only when read: a count stays a number and a deferred text a reference until
// somebody looks. A replay writes every field at every step and a view reads them far less
// often, so the cost of a step does not grow with the length of its texts.
class FieldValues
{
public:
    void setText(Field field, std::string_view text);
    // The same for a text its owner gives away: kept without a copy.
    void takeText(Field field, std::string &&text);
    void setCount(Field field, std::int32_t value);
    void setDeferred(Field field, const DeferredText &text);

    // The field's text now, built from its value if that changed since the last read.
    const std::string &text(Field field) const;

    // Where in the field's text a view should keep the reader's eye, or npos.
    std::size_t focus(Field field) const;

private:
    struct Value
    {
        mutable std::string text;
        mutable bool isBuilt = true;
        std::int32_t count = 0;
        const DeferredText *deferred = nullptr; // when set, the text comes from here
    };
    std::array<Value, fieldCount> m_values;
};
