#include "language/decodifica.h"

#include <algorithm>

#include "model/codifiche.h"
#include "model/oggetti.h"

std::optional<std::int64_t> oggetto_decodificato::valore(std::string_view campo) const {
    for (const valore_decodificato& v : valori)
        if (v.campo == campo) return v.valore;
    return std::nullopt;
}

std::optional<oggetto_decodificato> decodifica_oggetto(const cella& c) {
    switch (c.oggetto) {
        case oggetto_segnale: {
            const decine_unita quarto = decodifica_decine(c.dato4);
            const decine_unita aspetto = aspetto_sx_dx(quarto.unita);
            const decine_unita v1 = decodifica_decine(c.dato1);
            const decine_unita v2 = decodifica_decine(c.dato2);
            const decine_unita v3 = decodifica_decine(c.dato3);
            return oggetto_decodificato{tipo_riga::segnale,
                                        {{"sx", aspetto.decine},
                                         {"s1", v1.decine},
                                         {"s2", v2.decine},
                                         {"s3", v3.decine},
                                         {"rapp", quarto.decine},
                                         {"dx", aspetto.unita},
                                         {"d1", v1.unita},
                                         {"d2", v2.unita},
                                         {"d3", v3.unita},
                                         {"tempo", c.tempo_segnale}}};
        }
        case oggetto_indicatore_v_max: {
            const velocita_cartello a = decodifica_velocita_cartello(c.dato1);
            const velocita_cartello b = decodifica_velocita_cartello(c.dato2);
            const velocita_cartello v = decodifica_velocita_cartello(c.dato3);
            const decine_unita strisce = decodifica_decine(c.dato4);
            return oggetto_decodificato{tipo_riga::indicatori_vmax,
                                        {{"vas", a.sinistra},
                                         {"vbs", b.sinistra},
                                         {"vcs", v.sinistra},
                                         {"strisces", strisce.decine},
                                         {"vad", a.destra},
                                         {"vbd", b.destra},
                                         {"vcd", v.destra},
                                         {"strisced", strisce.unita}}};
        }
        case oggetto_inizio_rallentamento:
        case oggetto_fine_rallentamento:
            return oggetto_decodificato{tipo_riga::rallentamento, {{"v", c.dato1}, {"f_tt", c.dato3}, {"d_v", c.dato2}}};
        case oggetto_avviso_rallentamento:
            return oggetto_decodificato{tipo_riga::rallentamento, {{"v", c.dato1}, {"d_v", c.dato2}}};
        case oggetto_prima_avviso: return oggetto_decodificato{tipo_riga::rallentamento, {}};
        case oggetto_punto_abbattimento: return oggetto_decodificato{tipo_riga::abbattimento, {{"valore", c.dato1}}};
        case oggetto_abbattimento_senza_valore: return oggetto_decodificato{tipo_riga::abbattimento, {}};
        case oggetto_cartello_indicazione: return oggetto_decodificato{tipo_riga::cartello_indicatore, {}};
        case oggetto_fermata_stazione: return oggetto_decodificato{tipo_riga::stazione, {}};
        default: return std::nullopt;
    }
}

std::string_view etichetta_campo(tipo_riga tipo, std::string_view campo) {
    for (const campo_lingua& f : lingua_di(tipo).campi)
        if (f.nome == campo) return f.etichetta;
    return campo;
}
