/*
 * Maps commands to menu ids and works out row indices and titles without any state.
 */
#include "ui/books/openfile/file_book_rules.h"

#include <array>

namespace filebook {

uint32_t commandId(FileCommand command) {
    static constexpr std::array<uint32_t, kFileCommandCount> kIds = {35088, 35089, 35086, 35087};
    return kIds[static_cast<size_t>(command)];
}

bool applies(FileCommand /*command*/, int32_t count, int32_t current) {
    return current >= 0 && current < count;
}

// With 3 rows left, 3 becomes 2 and 1 stays.
int32_t currentAfterForget(int32_t current, int32_t count) {
    return current >= count ? count - 1 : current;
}

// A title without a blank stays whole.
std::string rowTitle(std::string_view title) {
    return std::string(title.substr(0, title.find(' ')));
}

}  // namespace filebook
