/*
 * Keeps the blocked words in one compile-time table and offers them in two ways. isBlocked answers
 * for a single word through a hash set built from the table, while blockedWords hands out the
 * table itself. generateLevels takes the second way: it turns the entries into letter counts and
 * drops each letter set that can spell one of them. Both ways read the same table, so one new
 * entry changes the lookup and the choice of wheels together.
 */
#include "tools/levelgen/Blocklist.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

namespace glwlevelgen {
namespace {

// Grouped by kind so a reviewer can see what is covered. Forms are spelled out: a stem rule would
// catch "spicy" with "spic" or "peer" with "pee".
constexpr std::string_view kBlocked[] = {
    // slurs (ethnic, religious, sexual orientation, disability)
    "nigger", "niggers", "nigga", "niggas", "niggaz", "niggard", "niggards", "niggardly", "negro",
    "negroes", "negroid", "coon", "coons", "spic", "spics", "spick", "spicks", "chink", "chinks",
    "chinked", "gook", "gooks", "kike", "kikes", "wop", "wops", "dago", "dagos", "dagoes", "kraut",
    "krauts", "honky", "honkies", "honkey", "redskin", "redskins", "squaw", "squaws", "gyp", "gyps",
    "gypped", "gypping", "gypper", "gyppers", "gypster", "gypsy", "gypsies", "gyppo", "wetback",
    "wetbacks", "beaner", "beaners", "gringo", "gringos", "wog", "wogs", "golliwog", "sambo", "darky",
    "darkie", "darkies", "coolie", "coolies", "polack", "polacks", "pikey", "pikeys", "raghead",
    "injun", "injuns", "yid", "yids", "hebe", "hebes", "mick", "micks", "chav", "chavs", "fag", "fags",
    "fagged", "fagging", "faggot", "faggots", "fagot", "fagots", "dyke", "dykes", "homo", "homos",
    "queer", "queers", "queered", "queerer", "queerest", "queerly", "poof", "poofs", "poofter",
    "poofters", "pansy", "pansies", "tranny", "trannies", "lesbo", "lesbos", "retard", "retards",
    "retarded", "spastic", "spastics", "spaz", "spazzes", "mong", "mongs", "mongol", "mongoloid",
    "midget", "midgets", "gimp", "gimps", "gimped", "gimping", "gimpy", "cretin", "cretins",
    "cretinous", "moron", "morons", "moronic", "imbecile", "imbeciles", "idiot", "idiots", "idiotic",
    "redneck", "rednecks",
    // sexual
    "sex", "sexed", "sexes", "sexing", "sexy", "sexier", "sexiest", "sexily", "sexpot", "sexpots",
    "sexting", "sexual", "porn", "porno", "pornos", "erotic", "erotica", "orgy", "orgies", "orgasm",
    "orgasms", "horny", "hornier", "horniest", "kinky", "kinkier", "kinkily", "lewd", "lewder",
    "lewdest", "lewdly", "nude", "nudes", "nuder", "nudest", "nudism", "nudist", "nudists", "nudity",
    "penis", "penises", "phallus", "phalli", "phallic", "vagina", "vaginas", "vaginae", "vaginal",
    "vulva", "vulvae", "vulvas", "clitoris", "clit", "clits", "scrotum", "scrota", "scrotal", "scrotums", "testis",
    "testes", "semen", "sperm", "sperms", "spunk", "spunks", "spunky", "jizz", "cum", "cums", "cumming",
    "dildo", "dildos", "nipple", "nipples", "boob", "boobs", "boobed", "boobing", "booby", "boobies",
    "tit", "tits", "titty", "titties", "pubes", "pubic", "boner", "boners", "erection", "erections",
    "incest", "rape", "raped", "raper", "rapers", "rapes", "raping", "rapist", "rapists", "molest",
    "molests", "molested", "molester", "sodomy", "sodomize", "sodomise", "pimp", "pimps", "pimped",
    "pimping", "whore", "whores", "whored", "whoring", "whorish", "hos", "slut", "sluts", "slutty", "slag",
    "slags", "skank", "skanks", "skanky", "harlot", "harlots", "hooker", "hookers", "hussy", "hussies",
    "trollop", "trollops", "strumpet", "wench", "wenches", "smut", "smuts", "smutty", "puss", "pusses", "shag", "shags", "shagged",
    "shagging", "bonk", "bonks", "bonked", "bonking", "muff", "muffs", "dong", "dongs", "willy",
    "fanny", "fannies", "minge", "smegma", "hooters", "nonce", "nonces", "meth", "frig", "frigs", "frigged",
    "frigging",
    // scatological and bodily
    "shit", "shits", "shitted", "shitting", "shitty", "crap", "craps", "crapped", "crapping",
    "crapper", "crappy", "crappie", "piss", "pissed", "pisses", "pissing", "pisser", "pissers",
    "pissoir", "pee", "pees", "peed", "peeing", "poo", "poos", "pooed", "pooing", "poop", "poops",
    "pooped", "pooping", "poopy", "turd", "turds", "fart", "farts", "farted", "farting", "puke", "pukes",
    "puked", "puking", "barf", "barfs", "barfed", "feces", "faeces", "fecal", "faecal", "anal",
    "anally", "anus", "anuses", "arse", "arses", "arsed", "arsehole", "ass", "asses", "asshole",
    "assholes", "butt", "butts", "buttock", "buttocks", "bum", "bums", "bummed", "bumming", "bumf",
    "bumph", "bumbag", "bumbags", "crotch", "crotches",
    // profanity and insults
    "fuck", "fucks", "fucked", "fucker", "fuckers", "fucking", "cunt", "cunts", "cock", "cocks",
    "cocky", "cockier", "cockily", "cocked", "cocking", "dick", "dicks", "prick", "pricks", "twat",
    "twats", "wank", "wanks", "wanked", "wanker", "wankers", "wanking", "tosser", "tossers", "bitch",
    "bitches", "bitched", "bitching", "bitchy", "bastard", "bastards", "bugger", "buggers", "buggered",
    "buggery", "bollock", "bollocks", "douche", "douches", "douched", "scum", "scums", "scummy",
    "scummed", "scumbag", "scumbags", "damn", "damns", "damned", "damning", "goddam", "goddamn",
    "bimbo", "bimbos", "dumbo", "dumbos", "pillock", "pillocks", "prat", "prats", "git", "gits", "berk",
    "berks",
    // violence a family game does not ask a player to spell
    "kill", "kills", "killed", "killer", "killers", "killing", "murder", "murders", "murdered", "murderer",
    "slay", "slays", "slayed", "slain", "slayer", "stab", "stabs", "stabbed", "massacre", "slaughter",
    "strangle", "torture", "tortured", "behead", "beheads", "corpse", "corpses", "noose", "nooses", "lynch",
    "lynched", "genocide", "suicide", "suicides", "slave", "slaves", "slaved", "slavery", "gory", "bloody",
    // drugs and drink
    "drug", "drugs", "drugged", "dope", "dopes", "doped", "cocaine", "heroin", "opium", "opiate", "opiates",
    "junkie", "junkies", "narc", "narcs", "narcotic", "toke", "tokes", "toked", "stoned", "stoner", "stoners",
    "hashish", "bong", "bongs", "booze", "boozed", "boozer", "boozes", "drunk", "drunks", "drunken", "wino",
    "winos",
    // disease and the body's ailments
    "aids", "cancer", "cancers", "tumor", "tumors", "tumour", "tumours", "leper", "lepers", "leprosy",
    "herpes", "syphilis", "pox", "poxes", "ebola", "anthrax", "vomit", "vomits", "vomited", "enema", "enemas",
    "rectum", "rectal",
    // more sexual terms
    "suck", "sucks", "sucked", "sucking", "suckle", "suckled", "lust", "lusts", "lusted", "lusty", "virgin",
    "virgins", "condom", "condoms", "seduce", "seduced", "seduces", "spank", "spanks", "spanked", "brothel",
    "pervert", "perv", "pervs", "milf", "hump", "humps", "humped", "humping", "booty", "bawdy", "stripper",
    // more slurs
    "jap", "japs", "paki", "pakis", "psycho", "psychos", "nutter", "nutters", "fatso",
};

// Gives the hash index over kBlocked, so that a lookup does not have to walk the whole table. The
// set holds string_views, not copies: they point at string literals, which live as long as the
// program, so the views cannot dangle. Filling the table from strings with a shorter life would
// break this.
const std::unordered_set<std::string_view>& blockedSet() {
    // Built by the first call and reused by the later ones. The language makes this initialisation
    // happen once even when several threads arrive together, and afterwards the set is const, so
    // lookups only read it. A word entered twice in the table would be kept once here.
    static const std::unordered_set<std::string_view> set(std::begin(kBlocked), std::end(kBlocked));
    return set;
}

}  // namespace

// Compares the whole word, byte for byte. "drunk" gives true because it is an entry, "Drunk" gives
// false because nothing here folds case, and "drunkard" gives false because only "drunk", "drunks"
// and "drunken" are listed. A further form of a word therefore needs its own entry. The empty word
// gives false, since no entry is empty.
bool isBlocked(std::string_view word) { return blockedSet().count(word) != 0; }

// The array converts to a span, which is a pointer and a length over the static table: nothing is
// copied and the view stays valid for the whole run. An entry here reaches further than its own
// spelling. With "git" listed, the letters of "tiger" (e, g, i, r, t) can spell it, so
// generateLevels builds no wheel from them, although "tiger" is not an entry. The order of the
// entries does not affect that test, which only asks whether one of them fits. Entries longer than
// Lexicon::kMaxLength are left out there, but isBlocked still finds them.
std::span<const std::string_view> blockedWords() { return kBlocked; }

}  // namespace glwlevelgen
