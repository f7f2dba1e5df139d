#include "view/analysis_view.h"

#include <array>

namespace {

#define PUSHTALLY_FIELD_NAME(name) #name,
constexpr std::array<std::string_view, fieldCount> names = {PUSHTALLY_FIELDS(PUSHTALLY_FIELD_NAME)};
#undef PUSHTALLY_FIELD_NAME

// isTextArea tells the areas by their place in the list, which their names confirm.
constexpr bool textAreasComeLast()
{
    for (int i = 0; i < fieldCount; ++i) {
        const bool named = names[static_cast<std::size_t>(i)].starts_with("txt");
        if (named != (i >= static_cast<int>(Field::txtGivenMap)))
            return false;
    }
    return true;
}
static_assert(textAreasComeLast());

} // namespace

std::string_view fieldName(Field field)
{
    return names[static_cast<std::size_t>(field)];
}

bool isTextArea(Field field)
{
    return field >= Field::txtGivenMap;
}
