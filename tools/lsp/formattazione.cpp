#include "lsp/formattazione.h"

#include "compile/compilazione.h"
#include "output/file_binari.h"

namespace {

// A compile's files and problem codes, as one comparable value.
struct impronta {
    esito_percorso esito;
    std::vector<std::int32_t> codici;
    std::string file;

    bool operator==(const impronta&) const = default;
};

impronta impronta_di(const testi_sorgente& testi, const std::string& nome_percorso, const std::string& numero_treno) {
    sorgenti_prestate sorgenti(testi.linea, testi.treno);
    sorgenti.commenti = righe_commento::saltate;
    const risultato_percorso r = compila(nome_percorso, numero_treno, 1, sorgenti);
    impronta i{r.esito, {}, {}};
    for (const problema& p : r.registro.elenco) i.codici.push_back(p.codice);
    if (r.esito == esito_percorso::completo)
        i.file = codifica_planimetria(r.modello.planimetria) + codifica_voci(r.modello.voci) +
                 codifica_celle(r.modello.celle);
    return i;
}

}  // namespace

std::vector<riga_nuova> righe_formattate(const testo_documento& testo, file_sorgente file) {
    std::vector<riga_nuova> nuove;
    const std::vector<riga_scritta> righe = righe_scritte(testo, file);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const riga_scritta& r = righe[i];
        const std::string_view scritta = testo.riga(i);
        if (!r.tipo || r.numeri_tra_blanchi || scritta.find('"') != std::string_view::npos) continue;
        std::string t(r.campi.front().testo);
        for (std::size_t k = 1; k < r.campi.size(); ++k) t.append(", ").append(r.campi[k].testo);
        // An empty last field is the comma that ends the line.
        while (!t.empty() && t.back() == ' ') t.pop_back();
        if (t != scritta) nuove.emplace_back(i, std::move(t));
    }
    return nuove;
}

std::string con_righe(std::string_view testo, const std::vector<riga_nuova>& nuove) {
    const testo_documento righe(testo);
    std::string risultato;
    std::size_t fatto = 0;
    for (const auto& [i, nuova] : nuove) {
        const std::string_view vecchia = righe.riga(i);
        const auto inizio = static_cast<std::size_t>(vecchia.data() - testo.data());
        risultato.append(testo.substr(fatto, inizio - fatto)).append(nuova);
        fatto = inizio + vecchia.size();
    }
    return risultato.append(testo.substr(fatto));
}

bool stessa_compilazione(const testi_sorgente& a, const testi_sorgente& b, const std::string& nome_percorso,
                         const std::string& numero_treno) {
    return impronta_di(a, nome_percorso, numero_treno) == impronta_di(b, nome_percorso, numero_treno);
}
