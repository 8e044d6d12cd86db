#include "ricerca_abbattimenti.h"

#include <algorithm>
#include <optional>

#include "postpass/post_passo.h"

namespace {

// Rounds of the search in one stretch, and how far around its first
// difference a point is tried as a row.
constexpr int giri = 64;
constexpr std::int64_t intorno = 20;
// Below this cell a stretch is run where it lies (the pass tests how near
// the route's start a signal or a restriction is); from it on, moved to it.
constexpr std::int64_t inizio_spostato = 25;

struct tratto {
    std::int64_t prima = 0;
    std::int64_t ultima = 0;
};

bool punto_automatico(const cella& c) {
    return c.oggetto == oggetto_punto_abbattimento && c.dato1 == valore_punto_automatico;
}

// The stretches the pass works in, each apart from every other: what the
// steps of its warning boards and restriction starts may look at or write.
std::vector<tratto> tratti_del_passo(const std::vector<cella>& celle) {
    const auto ultima = static_cast<std::int64_t>(celle.size()) - 1;
    // The first cell from k on that ends a restriction (the walk's end), or the last.
    std::vector<std::int64_t> fine_da(celle.size() + 1, ultima);
    for (std::int64_t k = ultima; k >= 0; --k)
        fine_da[static_cast<std::size_t>(k)] =
            celle[static_cast<std::size_t>(k)].oggetto == oggetto_fine_rallentamento ? k : fine_da[static_cast<std::size_t>(k + 1)];
    std::vector<tratto> tratti;
    for (std::int64_t i = 1; i <= ultima - 2; ++i) {
        const std::uint8_t o = celle[static_cast<std::size_t>(i)].oggetto;
        const std::int64_t da = std::max<std::int64_t>(0, i - portata_indietro);
        if (o == oggetto_avviso_rallentamento) tratti.push_back({da, i});
        if (o == oggetto_inizio_rallentamento)
            tratti.push_back({da, std::min(ultima, fine_da[static_cast<std::size_t>(i + 1)] + portata_oltre_la_fine)});
    }
    std::sort(tratti.begin(), tratti.end(), [](const tratto& a, const tratto& b) { return a.prima < b.prima; });
    std::vector<tratto> uniti;
    for (const tratto& t : tratti) {
        if (!uniti.empty() && t.prima <= uniti.back().ultima)
            uniti.back().ultima = std::max(uniti.back().ultima, t.ultima);
        else
            uniti.push_back(t);
    }
    return uniti;
}

// The pass alone over one stretch: the cells as the train half left them,
// the points of 180 that are not rows' freed, in a model of the stretch's
// cells moved to cell 25 (or where they lie, near the start), with the
// route's true end when the stretch reaches it.
class prova_tratto {
public:
    prova_tratto(const std::vector<cella>& attese, tratto t) : attese_(attese), t_(t) {
        const auto ultima = static_cast<std::int64_t>(attese.size()) - 1;
        spostamento_ = t.prima >= inizio_spostato ? t.prima - inizio_spostato : 0;
        const std::int64_t numero = t.ultima + 3 >= ultima ? ultima : t.ultima + 3;
        s_.numero_celle = static_cast<std::int32_t>(numero - spostamento_);
        s_.celle.assign(static_cast<std::size_t>(s_.numero_celle + 1), cella{});
    }

    // The first cell of the stretch where the pass leaves other than the
    // stored cell; one past the stretch when none.
    std::int64_t primo_diverso(const std::vector<char>& scritto) {
        for (std::int64_t k = t_.prima; k <= t_.ultima; ++k) {
            cella c = attese_[static_cast<std::size_t>(k)];
            if (punto_automatico(c) && !scritto[static_cast<std::size_t>(k)]) c = cella_libera_da(c);
            s_.cella_a(k - spostamento_) = c;
        }
        registro_problemi log;
        post_passo(s_, log);
        for (std::int64_t k = t_.prima; k <= t_.ultima; ++k)
            if (!(s_.cella_a(k - spostamento_) == attese_[static_cast<std::size_t>(k)])) return k;
        return t_.ultima + 1;
    }

    // The points of 180 that the last run left free, from k on.
    std::vector<std::int64_t> lasciati(std::int64_t k, const std::vector<char>& scritto) const {
        std::vector<std::int64_t> v;
        for (; k <= t_.ultima; ++k)
            if (punto_automatico(attese_[static_cast<std::size_t>(k)]) && !scritto[static_cast<std::size_t>(k)] &&
                s_.cella_a(k - spostamento_).oggetto != oggetto_punto_abbattimento)
                v.push_back(k);
        return v;
    }

private:
    static cella cella_libera_da(cella c) {
        c.oggetto = oggetto_libero;
        c.dato1 = 0;
        return c;
    }

    const std::vector<cella>& attese_;
    tratto t_;
    std::int64_t spostamento_ = 0;
    scenario s_;
};

// Points of 180 tried as rows around each first difference of one stretch,
// keeping what moves it furthest: one point, or every point the pass left
// free from there on; until none moves it or the rounds are spent.
void cerca_nel_tratto(const std::vector<cella>& attese, tratto t, std::vector<char>& scritto) {
    prova_tratto prova(attese, t);
    std::int64_t diverso = prova.primo_diverso(scritto);
    for (int giro = 0; giro < giri && diverso <= t.ultima; ++giro) {
        const std::vector<std::int64_t> tutti = prova.lasciati(diverso, scritto);
        std::vector<std::vector<std::int64_t>> scelte;
        for (std::int64_t k = std::max(t.prima, diverso - intorno); k <= std::min(t.ultima, diverso + intorno); ++k)
            if (punto_automatico(attese[static_cast<std::size_t>(k)]) && !scritto[static_cast<std::size_t>(k)])
                scelte.push_back({k});
        if (tutti.size() > 1) scelte.push_back(tutti);
        std::optional<std::size_t> migliore;
        std::int64_t piu_avanti = diverso;
        for (std::size_t n = 0; n < scelte.size(); ++n) {
            for (std::int64_t k : scelte[n]) scritto[static_cast<std::size_t>(k)] = 1;
            const std::int64_t qui = prova.primo_diverso(scritto);
            for (std::int64_t k : scelte[n]) scritto[static_cast<std::size_t>(k)] = 0;
            if (qui > piu_avanti) piu_avanti = qui, migliore = n;
        }
        if (!migliore) break;
        for (std::int64_t k : scelte[*migliore]) scritto[static_cast<std::size_t>(k)] = 1;
        diverso = piu_avanti;
    }
}

}  // namespace

std::map<std::int64_t, std::int64_t> abbattimenti_scritti(const std::vector<cella>& celle) {
    // The cells as the post-pass found them but for its points: the stamps
    // in cell 1 come after it.
    std::vector<cella> attese = celle;
    if (attese.size() > 1) attese[1].dato1 = attese[1].dato2 = 0;
    std::vector<char> scritto(celle.size(), 0);
    for (std::size_t i = 0; i < celle.size(); ++i)
        scritto[i] = punto_automatico(celle[i]) ? 1 : 0;
    const std::vector<tratto> tratti = tratti_del_passo(attese);
    for (const tratto& t : tratti)
        for (std::int64_t k = t.prima; k <= t.ultima; ++k) scritto[static_cast<std::size_t>(k)] = 0;
    for (const tratto& t : tratti) cerca_nel_tratto(attese, t, scritto);

    std::map<std::int64_t, std::int64_t> righe;
    for (std::size_t i = 0; i < celle.size(); ++i) {
        const cella& c = celle[i];
        if (c.oggetto == oggetto_abbattimento_senza_valore) righe[static_cast<std::int64_t>(i)] = 0;
        if (c.oggetto == oggetto_punto_abbattimento && (c.dato1 != valore_punto_automatico || scritto[i]))
            righe[static_cast<std::int64_t>(i)] = c.dato1;
    }
    return righe;
}
