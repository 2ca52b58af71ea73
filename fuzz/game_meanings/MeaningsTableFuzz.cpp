// The meanings file is content a damaged install can change: any bytes must be read or refused
// without a crash, and a table that is read must answer for every word it lists, with the sense
// and relation rules the cards rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/meanings/MeaningsTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Quenlit::Glyphwell::MeaningRelation;
    using Quenlit::Glyphwell::MeaningsTable;
    std::string error;
    const auto table = MeaningsTable::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!table) {
        if (error.rfind("line ", 0) != 0 && error.find("16 MB") == std::string::npos) std::abort();
        return 0;
    }
    std::string_view previous;
    for (std::size_t i = 0; i < table->WordCount(); ++i) {
        const auto m = table->At(i);
        if (m.word.empty() || m.word.size() > MeaningsTable::kMaxWordLength ||
            (i > 0 && !(previous < m.word)))
            std::abort();
        previous = m.word;
        if (m.HasMeaning() != (m.relation != MeaningRelation::None)) std::abort();
        if (m.HasMeaning() &&
            (m.lemma.empty() || m.partOfSpeech.empty() || m.glossCount > 2 || m.glosses[0].empty()))
            std::abort();
        const auto found = table->Find(m.word);
        if (!found || found->word != m.word) std::abort();
    }
    return 0;
}
