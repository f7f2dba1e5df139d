#include "view/field_values.h"

#include <charconv>

namespace {

std::size_t indexOf(Field field)
{
    return static_cast<std::size_t>(field);
}

} // namespace

void FieldValues::setText(Field field, std::string_view text)
{
    Value &value = m_values[indexOf(field)];
    // A text written back as it stands, such as a solution of millions of letters that the
    // replay accepted, costs a comparison rather than a copy. Assigning keeps the stored
    // string's capacity, so rewriting a text allocates only when it grows.
    if (value.text != text)
        value.text.assign(text);
    value.isBuilt = true;
    value.deferred = nullptr;
}

void FieldValues::takeText(Field field, std::string &&text)
{
    Value &value = m_values[indexOf(field)];
    value.text = std::move(text);
    value.isBuilt = true;
    value.deferred = nullptr;
}

void FieldValues::setCount(Field field, std::int32_t count)
{
    Value &value = m_values[indexOf(field)];
    value.count = count;
    value.isBuilt = false;
    value.deferred = nullptr;
}

void FieldValues::setDeferred(Field field, const DeferredText &text)
{
    Value &value = m_values[indexOf(field)];
    value.deferred = &text;
    value.isBuilt = false;
}

const std::string &FieldValues::text(Field field) const
{
    const Value &value = m_values[indexOf(field)];
    if (!value.isBuilt) {
        if (value.deferred) {
            value.deferred->copyTo(value.text);
        } else {
            char digits[12];
            const auto end = std::to_chars(digits, digits + sizeof digits, value.count).ptr;
            value.text.assign(digits, end);
        }
        value.isBuilt = true;
    }
    return value.text;
}

std::size_t FieldValues::focus(Field field) const
{
    const Value &value = m_values[indexOf(field)];
    return value.deferred ? value.deferred->focus() : std::string::npos;
}
