/*
 * Answers two separate questions about a word by exact lookup in two hand-kept tables: whether it
 * is too odd for the grid, and whether it counts as a word at all. Each table gets its own hash
 * set, built on first use and never changed afterwards. The two functions do not consult each
 * other, and the tables overlap: "mod", "hoc", "nth" and "ems" stand in both. A caller that needs
 * the full verdict must ask both, because the first answer alone would still leave such a word
 * open as a bonus word.
 */
#include "tools/levelgen/GridExclusions.h"

#include <string>
#include <unordered_set>

namespace glwlevelgen {
namespace {

// Chosen by reading every three- and four-letter word of the common lists; longer common words are
// nearly all familiar, and the few odd ones are listed at the end.
constexpr std::string_view kUnfit[] = {
    // three letters
    "hes", "mod", "sic", "don", "bob", "ken", "ups", "huh", "ugh", "nay", "thy", "sod", "nil", "mum",
    "ado", "aye", "bop", "cad", "caw", "chi", "cob", "cog", "coo", "cox", "cur", "dab", "dos", "dub",
    "dud", "eke", "fen", "fez", "fro", "gab", "gal", "gee", "gnu", "gob", "hew", "ifs", "ilk", "ins",
    "lee", "lob", "lop", "lye", "mar", "mas", "mes", "mew", "ohm", "ohs", "ova", "pap", "pas", "pis",
    "ply", "qua", "rue", "sac", "sop", "sup", "tot", "wan", "wot", "yew", "eon", "nit", "pew", "rev",
    "roe", "wee", "tor", "sos", "ere", "erg", "eta", "obi", "dun", "tun", "vim",
   
    // four letters
    "baud", "ergo", "duff", "wive", "cant", "dons", "bobs", "mans", "thee", "thou", "unto", "rend",
    "vend", "dole", "char", "putt", "bani", "abet", "ably", "ahoy", "alga", "alms", "amok", "anon",
    "aped", "ares", "avow", "awes", "ayes", "bade", "bawl", "bide", "blab", "bloc", "boas", "bode",
    "boon", "boor", "bung", "buts", "byes", "caws", "cede", "clef", "clod", "cobs", "cods", "cogs",
    "coos", "cull", "curd", "daub", "dais", "dins", "doer", "dote", "dour", "drys", "dubs", "duds",
    "eave", "eked", "ekes", "emir", "errs", "ewes", "faze", "feds", "fend", "flak", "flit", "flue",
    "furl", "gabs", "gals", "gees", "geed", "geld", "gent", "gild", "gill", "gilt", "gins", "glib",
    "gnus", "goad", "gobs", "goon", "gout", "hale", "hark", "hart", "hews", "hick", "hims", "hind",
    "hock", "hove", "hows", "hued", "iota", "irks", "jamb", "jell", "jibe", "jilt", "jots", "juts",
    "kelp", "kiln", "lade", "lath", "laud", "lieu", "lilt", "loam", "lobs", "loll", "lope", "lops",
    "lyre", "mads", "mete", "mews", "mien", "mite", "moot", "mope", "mull", "muss", "nabs", "nape",
    "nays", "nigh", "nits", "noes", "oafs", "offs", "ogle", "ohms", "outs", "ovum", "pall", "pare",
    "pars", "pate", "peal", "peon", "peps", "pert", "pews", "plod", "pram", "prim", "prow", "puss",
    "pyre", "quay", "ream", "reek", "revs", "rife", "rile", "roes", "rook", "rote", "rued", "rues",
    "ruff", "rune", "ruse", "sacs", "sari", "sear", "seer", "sham", "shes", "shod", "shoo", "sics",
    "sill", "sire", "sirs", "skew", "skit", "slat", "slew", "slog", "sods", "sops", "sows", "spar",
    "spay", "spry", "stow", "swab", "swig", "talc", "tang", "tars", "taut", "teat", "teed", "teem",
    "tees", "tiff", "ting", "tote", "tout", "tows", "trod", "tuft", "twee", "twos", "vane", "vied",
    "vies", "vise", "wads", "waft", "waif", "wane", "weer", "wees", "whet", "whys", "wist", "wove",
    "writ", "yaks", "yaps", "yens", "yews", "yous", "yowl", "balk", "calk", "dike", "fogy", "gibe",
    "whir", "molt", "mums", "nils", "thy", "eons", "erst", "hied", "lase", "oped", "opes", "tare",
    "tat", "tats", "tams", "tam", "ems", "ens", "ors", "ads", "tis", "tes", "res",
    "nae", "nth", "ole", "ado", "bey", "fey", "hoc", "lea", "leas", "lam", "mho",
    "ria", "sen", "sis",
    // odd inflections that the lists carry along with a common stem
    "babying", "bulling", "cabling", "coking", "corning", "doming", "dooming", "duding", "eddying",
    "goosing", "gowning", "lazying", "mewing", "ogling", "pluming", "siting", "spicing", "tailing",
    "vending", "beaned", "burred", "cabled", "clacked", "corded", "fleeted", "gobbed",
    "hided", "leaded", "leaved", "nerved", "pealed", "pended", "scabbed", "skunked", "swigged",
    "tolled", "voyaged", "waked", "woofed", "kidded", "mucked", "payed", "paged", "accedes", "adobes",
    "assorts", "equines", "foists", "givens", "gnarls", "lushes", "maizes", "offings", "oculars",
    "omnibus", "opuses", "pastas", "pumices", "salamis", "salmons", "skeins", "whiles", "yokels",
    "cruxes", "theses", "traumas", "mains", "evens", "deems", "sects", "vends", "rends", "covets",
    "wrests", "sprigs", "stints", "ashcan", "choicer", "circa", "inter", "justest", "loonie", "mutest",
    "physic", "sheller", "limper", "papyri", "regimen", "sigma", "junket", "wringer", "wrest",
    "stint", "sprig", "foist", "gnarl", "skein", "yokel", "covet", "sect", "deem",
    "mewed", "doled", "deaves", "deave", "pends", "pend", "vended", "homier", "costed", "mucking", "tomes", "onus", "eon", "hies",
    // not for the grid of a family game, though mild enough to accept as bonus words
    "hell", "hells", "humping", "rutting", "rutted", "kinked", "feted", "feting", "termly", "cripple",
    "cripples", "crippled", "wanton", "napalm", "sadist", "sadists", "sadism", "uterus", "groin", "groins",
    "pelvic", "fetus", "spacial", "sporran", "retype", "bomb", "bombs", "bombed", "bomber", "bombers",
    "gun", "guns", "gunned", "rifle", "rifles", "bullet", "bullets", "coffin", "coffins", "hanged", "pus",
    "naked", "sexist", "gore", "gored", "maim", "maims", "maimed", "kink", "kinks", "snot", "cyst", "cysts",
    "dung",
    // longer
    "aught", "naught", "betwixt", "whence", "whither", "thence", "hither", "anent", "amidst", "amongst",
    "whilst", "unto", "thine", "thyself", "doth", "hath", "shalt", "wilt", "wert", "ain", "aint",
    "gonna", "gotta", "wanna",
};

// Entries of the lists that players would not call words: pieces of phrases ("ad hoc", "och aye"),
// clippings and text speak, interjection sounds, and words that are mostly a first name ("maria").
constexpr std::string_view kNotWords[] = {
    "hoc", "och", "tho", "non", "pwn", "pwns", "piing", "brr", "mkay", "psst", "hep", "cis", "ids", "ems",
    "nth", "pol", "pols", "sim", "sims", "deb", "debs", "ump", "umps", "fer", "dis", "mil", "mils", "yest",
    "thru", "yeps", "yups", "oho", "hmm", "tsk", "shh", "duh", "meh", "lav", "lavs", "obs", "mod", "mods",
    "cos", "sec", "secs", "docs", "apps", "prof", "profs", "exec", "execs", "mic", "mics", "natch",
    "maria", "harry", "sally", "mike", "mikes", "snider", "hays", "hank", "rick", "jimmy", "billy", "bobby",
    "sonny", "patsy", "randy", "brad", "dirk", "meg", "megs", "tad", "tads", "hogan", "khan", "google",
    "intel", "snoopy", "pooh", "john", "johns", "tom", "toms", "tony", "troy", "terry", "roger", "rogers",
};

// The index behind isUnfitForGrid. Its elements are views of the string literals in kUnfit, which
// outlive the set, so no text is copied.
const std::unordered_set<std::string_view>& unfitSet() {
    // The set keeps one copy of a repeated entry, so the repeats in the table ("thy", "ado",
    // "unto", "eon") do no harm. The group headings in the table are for readers only: the code
    // takes no notice of an entry's group or length, and "thy" can stand under the four-letter
    // words as well.
    static const std::unordered_set<std::string_view> set(std::begin(kUnfit), std::end(kUnfit));
    return set;
}

}  // namespace

// Expects lower case and matches the whole word only. "bomb", "bombs" and "bombed" give true
// because each is listed, while "bombing" gives false because it is not. False means no more than
// "not in this table": "maria" gives false here, and only isNotAWord reports it.
bool isUnfitForGrid(std::string_view word) { return unfitSet().count(word) != 0; }

// Works like isUnfitForGrid but on kNotWords alone, so the table an entry goes into decides what
// becomes of it. "tom" is listed here and gives true, while "bob" is listed only in kUnfit and
// gives false, which leaves it possible as a bonus word. Moving an entry between the tables
// changes that outcome.
bool isNotAWord(std::string_view word) {
    // Built on the first call of this function, independently of the set for kUnfit.
    // Initialisation happens once even with several threads, and the views stay valid because they
    // point at literals.
    static const std::unordered_set<std::string_view> set(std::begin(kNotWords), std::end(kNotWords));
    // A set holds a key at most once, so count is 0 or 1 and this is a plain membership test. An
    // empty word gives false.
    return set.count(word) != 0;
}

}  // namespace glwlevelgen
