"use strict";
// The route viewer: every lane and the plan share one visible stretch of the
// route (vista.da to vista.a, metres from the start); zooming or panning any
// of them changes it, and the next frame draws everything again from the
// page's data. The words and measures of the source language (row kinds,
// field labels and units, the cell's length, the chainage's direction) come
// with the data; the page has none of its own.
//
// Each frame draws only what is in view, and a view too long to draw cell by
// cell draws summaries made once per zoom level (the lowest and highest value
// of every run of 2, 4, 8, ... cells), so that a frame costs about the same
// at any zoom on any route. Sizes are measured when the window changes, never
// while drawing.

const COLORI = {
  binario: "#37474f", stazione: "#1e5aa8", segnale: "#c62828", velocita: "#1565c0",
  rallentamento: "#ef6c00", abbattimento: "#7b1fa2", automatico: "#00897b", salita: "#c8693f",
  discesa: "#2f8f82", griglia: "#e3e8ea", tenue: "#55656d", testo: "#1f2a30", oltre: "#b71c1c",
  cartello: "#2e7d32", indicatore: "#4527a0", aderenza: "#6d4c41", altitudine: "#5d4037",
  avviso: "#f9a825", evidenza: "rgba(255,213,79,0.35)",
};
const ASPETTI = ["#607d8b", "#c62828", "#2e7d32", "#f9a825", "#6a1b9a", "#00838f", "#d84315", "#283593", "#795548", "#37474f"];
const MONTAGNE = ["#8d6e63", "#6d4c41", "#a1887f", "#4e342e", "#bcaaa4"];
const SPAZIO_MINIMO = 100;
const FONT = '11px "DejaVu Sans", Arial, sans-serif';
const FONT_NERETTO = 'bold 11px "DejaVu Sans", Arial, sans-serif';

let dati = JSON.parse(document.getElementById("dati").textContent);
const vista = { da: 0, a: 1 };
let corsie = [];
let pronti = null;   // what the data give once prepared (profiles, objects by kind, plan levels)
let evidenza = null; // the stretch of the row the page was opened at
let fissato = null;  // the description pinned by a click

// --- the language, from the data -------------------------------------------

function tipoLingua(chiave) { return dati.lingua.tipi[chiave] || { nome: chiave, campi: [] }; }
function nomeTipo(chiave) { return tipoLingua(chiave).nome; }
function indiceCampo(chiave, nome) { return tipoLingua(chiave).campi.findIndex((c) => c[0] === nome); }
function campoTenuto(o, nome) {
  const i = o.chiave ? indiceCampo(o.chiave, nome) : -1;
  return i < 0 || !o.tenuti ? null : o.tenuti[i];
}
// A field's label and unit: [label, unit].
function campoLingua(chiave, nome) {
  const c = tipoLingua(chiave).campi.find((x) => x[0] === nome);
  return c ? [c[1], c[2]] : [nome, ""];
}
function conUnita(v, unita) { return unita ? v + " " + unita : String(v); }

// --- distances, cells and chainage -----------------------------------------

function metriCella() { return dati.lingua.metri_cella; }
// The stretch a cell covers: cell k from k cell lengths to k + 1.
function trattoCella(k) { return [k * metriCella(), (k + 1) * metriCella()]; }
function fineCelle() { return Math.max(dati.lunghezza, trattoCella(dati.celle)[0]); }

function metri(m) { return Math.round(m) + " m"; }
function kmTesto(m, decimali = 3) { return "km " + (m / 1000).toFixed(decimali); }
function cellaTesto(k) { const [da, a] = trattoCella(k); return "cell " + k + " (" + da + "–" + a + " m)"; }

// The chainage at p: the data give each stretch of route with one
// progressive in force and the chainage at its start; it counts on from
// there in the language's direction.
function chilometrica(p) {
  for (const [da, a, c] of dati.tratti_chilometrica)
    if (p >= da && (a === null || p < a)) return c + dati.lingua.verso_chilometrica * (p - da);
  return null;
}

// Every metre of the route (0 to its end) where the chainage is c, first to last.
function metriDellaChilometrica(c) {
  const r = [];
  for (const [da, a, c0] of dati.tratti_chilometrica) {
    const p = da + (c - c0) / dati.lingua.verso_chilometrica;
    if (p >= da && (a === null || p < a) && p >= 0 && p <= dati.lunghezza) r.push(p);
  }
  return r.sort((x, y) => x - y);
}

// What chainage the route runs through, stretch by stretch, in words.
function chilometricheDelPercorso() {
  const parti = [];
  for (const [da, a, c0] of dati.tratti_chilometrica) {
    const p1 = Math.max(da, 0), p2 = Math.min(a === null ? dati.lunghezza : a, dati.lunghezza);
    if (p2 <= p1) continue;
    const c = (p) => kmTesto(c0 + dati.lingua.verso_chilometrica * (p - da));
    parti.push("from " + c(p1) + " at " + metri(p1) + " to " + c(p2) + " at " + metri(p2));
  }
  return parti.join(", then ");
}

function dove(m) {
  const c = chilometrica(m);
  return metri(m) + (c === null ? "" : " · " + kmTesto(c));
}

// "12050", "12050 m", "km 70.150", "70.150 km", "70+150": where it is on the
// route, or why it is not.
function leggiPosizione(testo) {
  const t = testo.trim().toLowerCase().replace(/,/g, ".");
  let m = /^(?:km\s*)?(-?\d+)\+(\d{1,3})$/.exec(t);
  let km = null;
  if (m) km = Number(m[1]) * 1000 + Math.sign(Number(m[1]) || 1) * Number(m[2].padEnd(3, "0"));
  else if ((m = /^km\s*(-?\d+(?:\.\d+)?)$/.exec(t)) || (m = /^(-?\d+(?:\.\d+)?)\s*km$/.exec(t))) km = Math.round(Number(m[1]) * 1000);
  if (km !== null) {
    if (!dati.tratti_chilometrica.length) {
      if (km < 0 || km > fineCelle()) return { errore: kmTesto(km) + " is not on this route: it has no kilometric progressive, and its kilometres from the start run from km 0 to " + kmTesto(dati.lunghezza) };
      return { metro: km };
    }
    const dove = metriDellaChilometrica(km);
    if (!dove.length) return { errore: kmTesto(km) + " is not on this route: its chainage runs " + chilometricheDelPercorso() };
    return { metro: dove[0], nota: dove.length > 1 ? kmTesto(km) + " is at " + dove.map(metri).join(" and at ") + "; showing the first" : "" };
  }
  m = /^(-?\d+(?:\.\d+)?)\s*m?$/.exec(t);
  if (!m) return { errore: "“" + testo.trim() + "” is neither a position (12050, 12050 m) nor a chainage (km 70.150, 70.150 km, 70+150)" };
  const p = Number(m[1]);
  if (p < 0) return { errore: metri(p) + " is before the route's start (0 m)" };
  if (p > fineCelle()) return { errore: metri(p) + " is past the route's end (" + metri(dati.lunghezza) + ", and its spare cells to " + metri(fineCelle()) + ")" };
  return { metro: p };
}

// --- the view and its frames ------------------------------------------------

let disegnoChiesto = false;
let indirizzoTimer = 0;

// Changes the view; the next frame draws it, and the address follows once
// the view rests.
function ponVista(da, a, { indirizzo = true } = {}) {
  const massimo = fineCelle() + 500;
  const span = Math.min(Math.max(a - da, SPAZIO_MINIMO), massimo + 500);
  da = Math.max(-500, Math.min(da, massimo - span));
  vista.da = da;
  vista.a = da + span;
  if (indirizzo) {
    clearTimeout(indirizzoTimer);
    indirizzoTimer = setTimeout(scriviIndirizzo, 150);
  }
  chiediDisegno();
}

function scriviIndirizzo() {
  history.replaceState(null, "", "#da=" + Math.round(vista.da) + "&a=" + Math.round(vista.a));
  document.getElementById("campo-visibile").textContent = "showing " + dove(vista.da) + " to " + dove(vista.a);
}

function chiediDisegno() {
  if (disegnoChiesto) return;
  disegnoChiesto = true;
  requestAnimationFrame(() => { disegnoChiesto = false; disegnaTutto(); });
}

// The fragment's parts: "da=1&a=2" or "riga=FILE:LINE" (FILE URL-encoded, a
// "+" kept as it is).
function parametriIndirizzo() {
  const p = {};
  for (const parte of location.hash.replace(/^#/, "").split("&")) {
    const i = parte.indexOf("=");
    if (i <= 0) continue;
    try { p[parte.slice(0, i)] = decodeURIComponent(parte.slice(i + 1)); } catch { p[parte.slice(0, i)] = parte.slice(i + 1); }
  }
  return p;
}

function vistaDaIndirizzo() {
  const p = parametriIndirizzo();
  evidenza = null;
  if (p.riga !== undefined && apriRiga(p.riga)) return;
  const da = Number(p.da), a = Number(p.a);
  if (p.da !== undefined && Number.isFinite(da) && Number.isFinite(a) && a > da) ponVista(da, a, { indirizzo: false });
  else ponVista(0, dati.lunghezza || 1000, { indirizzo: false });
  document.getElementById("campo-visibile").textContent = "showing " + dove(vista.da) + " to " + dove(vista.a);
}

function zoom(fattore, centro) {
  const c = centro === undefined ? (vista.da + vista.a) / 2 : centro;
  ponVista(c - (c - vista.da) * fattore, c + (vista.a - c) * fattore);
}

function sposta(frazione) {
  const d = (vista.a - vista.da) * frazione;
  ponVista(vista.da + d, vista.a + d);
}

function vaiA(m, span) {
  const s = span || Math.min(vista.a - vista.da, 4000);
  ponVista(m - s / 2, m + s / 2);
}

function messaggio(testo, errore = false) {
  const e = document.getElementById("messaggio");
  e.hidden = !testo;
  e.textContent = testo || "";
  e.className = errore ? "errore" : "";
}

// --- a row of the sources ---------------------------------------------------

// Which source a file names: as given to view, by its absolute path, or by
// its name alone; -1 for none.
function fileSorgente(nome) {
  const nomi = dati.file_sorgenti || [];
  let i = nomi.indexOf(nome);
  if (i < 0 && dati.editor) i = dati.editor.percorsi.findIndex((p) => p === nome || p === "/" + nome.replace(/\\/g, "/"));
  const base = (x) => x.replace(/\\/g, "/").split("/").pop();
  if (i < 0) {
    const uguali = nomi.map((n, k) => (base(n) === base(nome) ? k : -1)).filter((k) => k >= 0);
    if (uguali.length === 1) i = uguali[0];
  }
  return i;
}

function rif(i, riga) { return dati.file_sorgenti[i] + ":" + riga; }

// Where a source's row stands on the route, from the data's index of rows
// (read only when asked).
function posizioneDellaRiga(i, riga) {
  const t = (dati.posizioni_righe || [])[i];
  if (!t) return null;
  const d = t.split(",").map(Number);
  let l = 0, m = 0;
  for (let k = 0; k + 1 < d.length; k += 2) {
    l += d[k]; m += d[k + 1];
    if (l === riga) return m;
    if (l > riga) break;
  }
  return null;
}

// Centres the view on what a row placed (#riga=FILE:LINE) and marks it.
function apriRiga(testo) {
  const j = testo.lastIndexOf(":");
  const riga = Number(testo.slice(j + 1));
  const i = j > 0 ? fileSorgente(testo.slice(0, j)) : -1;
  if (i < 0 || !Number.isInteger(riga)) {
    messaggio("This page has no row " + testo + (dati.fonte === "sources" ? ": its sources are " + dati.file_sorgenti.join(" and ") : ": it was made from the compiled files, which name no row"), true);
    return false;
  }
  const r = rif(i, riga);
  const suoi = [...(dati.oggetti || []), ...dati.stazioni].filter((o) => o.riga === r && !o.automatico);
  let da = null, a = null;
  if (suoi.length) {
    da = Math.min(...suoi.map((o) => o.da)); a = Math.max(...suoi.map((o) => o.a));
  } else {
    const d = dati.diagnosi.find((x) => x.riga === r && x.posizione !== null);
    const p = d ? d.posizione : posizioneDellaRiga(i, riga);
    if (p !== null) { da = p; a = p + metriCella(); }
  }
  if (da === null) {
    messaggio("Row " + r + " places nothing on the route", true);
    return false;
  }
  evidenza = { da, a, riga: r };
  messaggio("Row " + r + ": " + dove(da));
  const span = Math.max(2000, (a - da) * 3);
  ponVista((da + a) / 2 - span / 2, (da + a) / 2 + span / 2, { indirizzo: false });
  document.getElementById("campo-visibile").textContent = "showing " + dove(vista.da) + " to " + dove(vista.a);
  return true;
}

// An absolute path as a link's path: each segment encoded, a drive letter kept.
function percorsoUrl(p) {
  return p.split("/").map((s) => (/^[A-Za-z]:$/.test(s) ? s : encodeURIComponent(s))).join("/");
}

// FILE:LINE as a link that opens the row in the editor, or with --editor
// none as text with a button that copies it.
function collegamentoRiga(testo) {
  const span = document.createElement("span");
  span.className = "rif";
  const j = testo.lastIndexOf(":");
  const i = fileSorgente(testo.slice(0, j));
  if (dati.editor && i >= 0) {
    const a = document.createElement("a");
    a.href = dati.editor.modello.replaceAll("{file}", () => percorsoUrl(dati.editor.percorsi[i])).replaceAll("{line}", () => testo.slice(j + 1));
    a.textContent = testo;
    a.title = "open the row in the editor";
    a.addEventListener("click", (e) => e.stopPropagation());
    span.append(a);
  } else {
    const c = document.createElement("code");
    c.textContent = testo;
    const b = document.createElement("button");
    b.type = "button";
    b.className = "copia";
    b.textContent = "copy";
    b.title = "copy " + testo;
    b.addEventListener("click", (e) => { e.stopPropagation(); copia(testo, b); });
    span.append(c, b);
  }
  return span;
}

function copia(testo, bottone) {
  const fatto = () => { bottone.textContent = "copied"; setTimeout(() => { bottone.textContent = "copy"; }, 1500); };
  const aMano = () => {
    const t = document.createElement("textarea");
    t.value = testo;
    document.body.append(t);
    t.select();
    document.execCommand("copy");
    t.remove();
    fatto();
  };
  if (navigator.clipboard) navigator.clipboard.writeText(testo).then(fatto, aMano); else aMano();
}

// --- what the data give, prepared once --------------------------------------

// First index whose value is at least x, in a sorted array.
function primoDa(v, x) {
  let basso = 0, alto = v.length;
  while (basso < alto) { const mezzo = (basso + alto) >> 1; if (v[mezzo] < x) basso = mezzo + 1; else alto = mezzo; }
  return basso;
}

// A profile: runs from da[i] to a[i] of value v[i], in order. Its summaries
// are made when a view first needs them: level k keeps the lowest and
// highest value over each stretch of 2^(k+1) cells.
function profilo(da, a, v) {
  return { da, a, v, livelli: [] };
}

// The runs of the cells as the data give them, [length, value, ...] from 0 on.
function profiloDeiTratti(lunghezze) {
  const l = lunghezze || [], n = l.length >> 1;
  const da = new Float64Array(n), a = new Float64Array(n), v = new Float64Array(n);
  let m = 0;
  for (let i = 0; i < n; ++i) { da[i] = m; m += l[2 * i]; a[i] = m; v[i] = l[2 * i + 1]; }
  return profilo(da, a, v);
}

// The runs [from, to, value], in order, possibly apart (the curves).
function profiloDegliElenchi(elenco) {
  const n = elenco.length;
  const da = new Float64Array(n), a = new Float64Array(n), v = new Float64Array(n);
  elenco.forEach((t, i) => { da[i] = t[0]; a[i] = t[1]; v[i] = t[2]; });
  return profilo(da, a, v);
}

function nuovoLivello(larghezza, fine) {
  const n = Math.max(1, Math.ceil(fine / larghezza));
  return { larghezza, min: new Float32Array(n).fill(Infinity), max: new Float32Array(n).fill(-Infinity) };
}

function livello(p, k) {
  if (p.livelli[k]) return p.livelli[k];
  const n = p.da.length;
  const l = nuovoLivello(2 * metriCella() * Math.pow(2, k), n ? p.a[n - 1] : 0);
  for (let i = 0; i < n; ++i) {
    const b1 = Math.min(l.min.length - 1, Math.floor((p.a[i] - 1e-6) / l.larghezza));
    for (let b = Math.max(0, Math.floor(p.da[i] / l.larghezza)); b <= b1; ++b) {
      if (p.v[i] < l.min[b]) l.min[b] = p.v[i];
      if (p.v[i] > l.max[b]) l.max[b] = p.v[i];
    }
  }
  return (p.livelli[k] = l);
}

// The summary level for a view: the coarsest whose stretches are no wider
// than a pixel; none when the runs in view are few enough to draw one by one
// (each two pixels wide or more on average).
function livelloPer(p, s) {
  const i0 = primoDa(p.a, vista.da), i1 = primoDa(p.da, vista.a);
  if (i1 - i0 <= s.larghezza / 2) return null;
  const mpp = (vista.a - vista.da) / s.larghezza;
  const k = Math.max(0, Math.floor(Math.log2(mpp / (2 * metriCella()))));
  return (p.livello || livello)(p, k);
}

// The runs that meet the view, each [from, to, value].
function trattiVisibili(p) {
  const r = [];
  for (let i = primoDa(p.a, vista.da + 1e-9); i < p.da.length && p.da[i] <= vista.a; ++i) r.push([p.da[i], p.a[i], p.v[i]]);
  return r;
}

function trattoA(p, m) {
  const i = primoDa(p.a, m + 1e-9);
  return i < p.da.length && p.da[i] <= m ? [p.da[i], p.a[i], p.v[i]] : null;
}

// The altitude: the running sum of the gradient (per mille) over each cell
// the data give, from 0 at the route's start. Its points are the gradient's
// changes; its summaries, made as a view needs them, sweep the points once.
function profiloAltitudine(pendenze) {
  const n = pendenze.da.length;
  const xs = new Float64Array(n ? n + 1 : 0), hs = new Float64Array(n ? n + 1 : 0);
  if (n) { xs[0] = pendenze.da[0]; hs[0] = 0; }
  for (let i = 0; i < n; ++i) { xs[i + 1] = pendenze.a[i]; hs[i + 1] = hs[i] + (pendenze.v[i] / 1000) * (pendenze.a[i] - pendenze.da[i]); }
  const p = { xs, hs, da: xs, a: xs, livelli: [] };
  p.livello = (q, k) => {
    if (q.livelli[k]) return q.livelli[k];
    const l = nuovoLivello(2 * metriCella() * Math.pow(2, k), xs.length ? xs[xs.length - 1] : 0);
    // Each stretch: the altitude at its ends and at the points inside it.
    let j = 0;
    for (let b = 0; b < l.min.length; ++b) {
      const b0 = b * l.larghezza, b1 = b0 + l.larghezza;
      while (j + 1 < xs.length && xs[j + 1] <= b0) ++j;
      let lo = altitudineA(q, b0), hi = lo;
      let i = j + 1;
      for (; i < xs.length && xs[i] < b1; ++i) { if (hs[i] < lo) lo = hs[i]; if (hs[i] > hi) hi = hs[i]; }
      const fine = altitudineA(q, Math.min(b1, xs[xs.length - 1]));
      l.min[b] = Math.min(lo, fine); l.max[b] = Math.max(hi, fine);
    }
    return (q.livelli[k] = l);
  };
  return p;
}

// The altitude at m, between the points on either side; held at the ends.
function altitudineA(p, m) {
  const n = p.xs.length;
  if (!n) return 0;
  if (m <= p.xs[0]) return p.hs[0];
  if (m >= p.xs[n - 1]) return p.hs[n - 1];
  const i = primoDa(p.xs, m);
  const m0 = p.xs[i - 1], m1 = p.xs[i];
  return p.hs[i - 1] + ((p.hs[i] - p.hs[i - 1]) * (m - m0)) / (m1 - m0 || 1);
}

// The objects of each kind in cell order, with their starts for halving and
// the longest stretch among them.
function oggettiPerTipo() {
  const r = {};
  for (const o of dati.oggetti || []) (r[o.tipo] ||= []).push(o);
  for (const t of Object.keys(r)) {
    const l = r[t];
    l.da = Float64Array.from(l, (o) => o.da);
    l.lungo = Math.max(...l.map((o) => o.a - o.da));
  }
  return r;
}

// The objects of these kinds that meet the view, thinned to one per few
// pixels where they crowd (an object past the route's end always shows).
function oggettiIn(tipi, s, pixel = 3) {
  const r = [];
  for (const t of tipi) {
    const l = pronti.oggetti[t];
    if (!l) continue;
    let ultimo = -Infinity;
    for (let i = primoDa(l.da, vista.da - l.lungo); i < l.length && l[i].da <= vista.a; ++i) {
      const o = l[i];
      if (o.a < vista.da) continue;
      const x = s ? s.x(o.da) : 0;
      if (s && x - ultimo < pixel && !o.oltre) continue;
      ultimo = x;
      r.push(o);
    }
  }
  return r;
}

function prepara() {
  pronti = {
    pendenze: profiloDeiTratti(dati.pendenze),
    velocita: profiloDeiTratti(dati.velocita),
    aderenze: profiloDeiTratti(dati.aderenze),
    montagne: profiloDeiTratti(dati.montagne),
    curve: profiloDegliElenchi((dati.curve || []).map((c) => [c[0], c[1], (c[3] === "d" ? 1 : -1) * c[2]])),
    oggetti: oggettiPerTipo(),
    marche: Float64Array.from(dati.marche || [], (m) => trattoCella(m[0])[0]),
    pianta: preparaPianta(),
  };
  pronti.altitudine = profiloAltitudine(pronti.pendenze);
  pronti.problemi = elencoProblemi();
  preparaRiassunti(pronti);
}

// The summaries of every zoom level, made while the page is idle after its
// first view, one at a time, so that a zoom finds them made.
function preparaRiassunti(p) {
  const lavori = [];
  for (const profilo of [p.altitudine, p.pendenze, p.velocita, p.aderenze, p.montagne, p.curve]) {
    const fine = profilo.a.length ? profilo.a[profilo.a.length - 1] : 0;
    for (let k = 0; 2 * metriCella() * Math.pow(2, k) < fine * 2; ++k) lavori.push(() => (profilo.livello || livello)(profilo, k));
  }
  const prossimo = (scadenza) => {
    while (lavori.length && pronti === p && (!scadenza || scadenza.timeRemaining() > 2)) lavori.shift()();
    if (lavori.length && pronti === p) aspetta(prossimo);
  };
  aspetta(prossimo);
}
const aspetta = window.requestIdleCallback ? (f) => requestIdleCallback(f, { timeout: 2000 }) : (f) => setTimeout(f, 50);

// --- drawing helpers ----------------------------------------------------------

function preparaCanvas(canvas, larghezza, altezza) {
  const rapporto = window.devicePixelRatio || 1;
  if (canvas.width !== Math.round(larghezza * rapporto) || canvas.height !== Math.round(altezza * rapporto)) {
    canvas.width = Math.round(larghezza * rapporto);
    canvas.height = Math.round(altezza * rapporto);
    canvas.style.height = altezza + "px";
  }
  const g = canvas.getContext("2d");
  g.setTransform(rapporto, 0, 0, rapporto, 0, 0);
  g.clearRect(0, 0, larghezza, altezza);
  g.font = FONT;
  return g;
}

function passoTondo(campo, n) {
  const grezzo = Math.max(campo / n, 1e-9);
  const potenza = Math.pow(10, Math.floor(Math.log10(grezzo)));
  for (const f of [1, 2, 5, 10]) if (f * potenza >= grezzo) return f * potenza;
  return 10 * potenza;
}

// A label on a light ground, so that it reads over whatever it crosses (a
// ground of one rectangle: an outline around the letters costs far more).
function testoConAlone(g, testo, x, y, colore) {
  const w = g.measureText(testo).width;
  g.fillStyle = "rgba(255,255,255,0.8)";
  g.fillRect(x - 1, y - 9, w + 2, 12);
  g.fillStyle = colore;
  g.fillText(testo, x, y);
}

// A summary level over the view as one column a pixel wide per pixel, each
// with the lowest and highest value of the stretches that fall in it (and
// reaching to its neighbour's, so that a step between two columns shows):
// f(lowest, highest) gives a column's top and bottom, or nothing to leave it
// empty. Whole pixels, which the canvas fills fastest; the caller sets the
// colour.
const colonneLo = new Float32Array(8192), colonneHi = new Float32Array(8192);
function rettangoliRiassunto(g, s, l, f) {
  const n = Math.min(Math.ceil(s.larghezza), colonneLo.length);
  colonneLo.fill(Infinity, 0, n);
  colonneHi.fill(-Infinity, 0, n);
  const b0 = Math.max(0, Math.floor(vista.da / l.larghezza)), b1 = Math.min(l.min.length - 1, Math.ceil(vista.a / l.larghezza));
  for (let b = b0; b <= b1; ++b) {
    if (l.min[b] === Infinity) continue;
    const x1 = Math.max(0, Math.floor(s.x(b * l.larghezza))), x2 = Math.min(n - 1, Math.floor(s.x((b + 1) * l.larghezza)));
    for (let x = x1; x <= x2; ++x) {
      if (l.min[b] < colonneLo[x]) colonneLo[x] = l.min[b];
      if (l.max[b] > colonneHi[x]) colonneHi[x] = l.max[b];
    }
  }
  let primaLo = NaN, primaHi = NaN;
  for (let x = 0; x < n; ++x) {
    let lo = colonneLo[x], hi = colonneHi[x];
    if (lo === Infinity) { primaLo = primaHi = NaN; continue; }
    const lo0 = lo, hi0 = hi;
    if (primaHi < lo) lo = primaHi;
    if (primaLo > hi) hi = primaLo;
    primaLo = lo0; primaHi = hi0;
    const r = f(lo, hi);
    if (r) { const y1 = Math.round(r[0]); g.fillRect(x, y1, 1, Math.max(Math.round(r[1]) - y1, 1)); }
  }
}

// A profile drawn as steps, or where a view holds more runs than pixels as
// the band between each pixel's lowest and highest value.
function disegnaGradini(g, s, p, y, colore, spessore) {
  const l = livelloPer(p, s);
  g.strokeStyle = g.fillStyle = colore;
  g.lineWidth = spessore;
  if (l) {
    rettangoliRiassunto(g, s, l, (lo, hi) => [y(hi) - spessore / 2, y(lo) + spessore / 2]);
  } else {
    g.beginPath();
    trattiVisibili(p).forEach(([da, a, v], i) => {
      if (i === 0) g.moveTo(s.x(da), y(v)); else g.lineTo(s.x(da), y(v));
      g.lineTo(s.x(a), y(v));
    });
    g.stroke();
  }
  g.lineWidth = 1;
}

// The lowest and highest value of a profile over the view.
function estremi(p, s) {
  const l = livelloPer(p, s);
  let min = Infinity, max = -Infinity;
  if (l) {
    const b0 = Math.max(0, Math.floor(vista.da / l.larghezza)), b1 = Math.min(l.min.length - 1, Math.floor(vista.a / l.larghezza));
    for (let b = b0; b <= b1; ++b) { min = Math.min(min, l.min[b]); max = Math.max(max, l.max[b]); }
  } else for (const t of trattiVisibili(p)) { min = Math.min(min, t[2]); max = Math.max(max, t[2]); }
  return [min, max];
}

// --- lanes ------------------------------------------------------------------

// A lane: its name, its height, how it draws, and what it shows under the
// pointer (each drawn object leaves a box with its description).
function corsia(id, nome, unita, altezza, disegna) {
  return { id, nome, unita, altezza, disegna, scatole: [] };
}

function creaCorsie() {
  const nomeDi = (k) => nomeTipo(k);
  const l = [
    corsia("distanza", "Distance", dati.tratti_chilometrica.length ? "km from the start · chainage" : "km from the start", 48, disegnaDistanza),
    corsia("altitudine", "Altitude", "m, from the gradients", 70, disegnaAltitudine),
    corsia("pendenza", "Gradient", campoLingua("pendenza", "pendenza")[1], 80, disegnaPendenza),
    corsia("curve", "Curvature", "class 1–6, right up", 46, disegnaCurve),
    corsia("velocita", "Speed", "km/h · restrictions", 110, disegnaVelocita),
    corsia("aderenza", "Adhesion", "value", 44, disegnaAderenza),
    corsia("montagne", "Mountains", "and tunnels", 34, disegnaMontagne),
    corsia("stazioni", "Stations", "stretch, stop cell", 64, disegnaStazioni),
    corsia("segnali", "Signals", "aspect · repetition marks", 50, disegnaSegnali),
    corsia("abbattimenti", "Abatement", "◆ authored · ◇ automatic", 34, disegnaAbbattimenti),
    corsia("cartelli", "Boards", nomeDi("indicatori_vmax") + " · " + nomeDi("cartello_indicatore"), 48, disegnaCartelli),
  ];
  if (pronti.problemi.length) l.push(corsia("problemi", "Problems", "errors, warnings, notes", 30, disegnaProblemi));
  // One row per lane holds its name and the room its drawing takes on the
  // one canvas that all lanes share (one canvas costs a frame far less than
  // one per lane).
  const contenitore = document.getElementById("corsie");
  contenitore.textContent = "";
  let y = 0;
  for (const c of l) {
    const div = document.createElement("div");
    div.className = "corsia";
    div.id = "corsia-" + c.id;
    div.dataset.corsia = c.id;
    const nome = document.createElement("div");
    nome.className = "nome-corsia";
    nome.innerHTML = "<b></b><span></span>";
    nome.firstChild.textContent = c.nome;
    nome.lastChild.textContent = c.unita;
    const area = document.createElement("div");
    area.className = "area";
    area.style.height = c.altezza + "px";
    div.style.height = c.altezza + 1 + "px";
    div.append(nome, area);
    contenitore.append(div);
    c.y = y;
    y += c.altezza + 1;
  }
  const tela = document.createElement("canvas");
  tela.id = "tela";
  tela.style.height = y + "px";
  contenitore.append(tela);
  altezzaCorsie = y;
  corsie = l;
  collegaPuntatore(tela, (yt) => {
    const c = corsie.find((x) => yt >= x.y && yt < x.y + x.altezza + 1);
    return c ? [c, yt - c.y] : [null, 0];
  });
  misura();
}

// The lanes' width, read when the window changes and never while drawing.
let larghezzaCorsie = 800;
let altezzaCorsie = 0;
let larghezzaPianta = 800;
function misura() {
  const tela = document.getElementById("tela");
  if (tela) larghezzaCorsie = tela.clientWidth || 800;
  larghezzaPianta = document.getElementById("pianta").clientWidth || 800;
}

function scala(larghezza) {
  const k = larghezza / (vista.a - vista.da);
  return { larghezza, x: (m) => (m - vista.da) * k, m: (x) => vista.da + x / k };
}

function oltreLaFine(g, s, altezza) {
  const x = s.x(dati.lunghezza);
  if (x >= s.larghezza) return;
  g.fillStyle = "rgba(120,130,135,0.13)";
  g.fillRect(Math.max(x, 0), 0, s.larghezza - Math.max(x, 0), altezza);
  if (x >= 0) {
    g.strokeStyle = COLORI.oltre;
    g.setLineDash([4, 3]);
    g.beginPath(); g.moveTo(x, 0); g.lineTo(x, altezza); g.stroke();
    g.setLineDash([]);
  }
}

function griglia(g, s, altezza) {
  const passo = passoTondo(vista.a - vista.da, 10);
  g.strokeStyle = COLORI.griglia;
  g.lineWidth = 1;
  g.beginPath();
  for (let m = Math.ceil(vista.da / passo) * passo; m <= vista.a; m += passo) {
    const x = Math.round(s.x(m)) + 0.5;
    g.moveTo(x, 0); g.lineTo(x, altezza);
  }
  g.stroke();
  if (evidenza) {
    const x1 = s.x(evidenza.da), x2 = s.x(evidenza.a);
    g.fillStyle = COLORI.evidenza;
    g.fillRect(x1 - 2, 0, Math.max(x2 - x1, 1) + 4, altezza);
  }
}

function disegnaDistanza(c, g, s) {
  const passo = passoTondo(vista.a - vista.da, 10);
  const decimali = passo >= 1000 ? 0 : passo >= 100 ? 1 : 2;
  g.fillStyle = COLORI.testo;
  g.strokeStyle = "#78909c";
  g.textAlign = "center";
  for (let m = Math.ceil(vista.da / passo) * passo; m <= vista.a; m += passo) {
    const x = s.x(m);
    g.beginPath(); g.moveTo(x, 0); g.lineTo(x, 6); g.stroke();
    const t = (m / 1000).toFixed(decimali), w = g.measureText(t).width;
    g.fillText(t, Math.min(Math.max(x, w / 2 + 2), s.larghezza - w / 2 - 2), 17);
  }
  // Kilometre posts where the chainage is a round number, stretch by stretch.
  const verso = dati.lingua.verso_chilometrica;
  for (const [da0, a0, c0] of dati.tratti_chilometrica) {
    const da = Math.max(da0, vista.da), a = Math.min(a0 === null ? Infinity : a0, vista.a);
    if (a < da) continue;
    const c1 = chilometrica(da), c2 = c0 + verso * (a - da0);
    const basso = Math.min(c1, c2), alto = Math.max(c1, c2);
    for (let k = Math.ceil(basso / passo) * passo; k <= alto; k += passo) {
      const m = da0 + (k - c0) / verso;
      if (m < da || (a0 !== null && m >= a0)) continue;
      const x = s.x(m);
      g.fillStyle = "#fdd835";
      g.fillRect(x - 1, 24, 3, 10);
      g.fillStyle = COLORI.testo;
      const t = kmTesto(k, decimali), w = g.measureText(t).width;
      g.fillText(t, Math.min(Math.max(x, w / 2 + 2), s.larghezza - w / 2 - 2), 45);
      c.scatole.push({ x1: x - 4, x2: x + 4, y1: 22, y2: 48, ogg: { nome: "kilometre post " + kmTesto(k), da: m, valori: [["chainage", kmTesto(k)], ["from the route's start", metri(m)]] } });
    }
  }
  g.textAlign = "left";
}

function disegnaAltitudine(c, g, s, altezza) {
  const p = pronti.altitudine;
  if (p.xs.length < 2) return;
  const l = livelloPer(p, s);
  // The points in view: the ends of the view and the changes between them,
  // or each pixel's lowest and highest altitude.
  let minimo = Infinity, massimo = -Infinity;
  const punti = [];
  if (l) {
    const b0 = Math.max(0, Math.floor(vista.da / l.larghezza)), b1 = Math.min(l.min.length - 1, Math.floor(vista.a / l.larghezza));
    for (let b = b0; b <= b1; ++b) { minimo = Math.min(minimo, l.min[b]); massimo = Math.max(massimo, l.max[b]); }
  } else {
    const da = Math.max(vista.da, p.xs[0]), a = Math.min(vista.a, p.xs[p.xs.length - 1]);
    if (a > da) {
      punti.push([da, altitudineA(p, da)]);
      for (let i = primoDa(p.xs, da + 1e-9); i < p.xs.length && p.xs[i] < a; ++i) punti.push([p.xs[i], p.hs[i]]);
      punti.push([a, altitudineA(p, a)]);
    }
    for (const [, h] of punti) { minimo = Math.min(minimo, h); massimo = Math.max(massimo, h); }
  }
  if (minimo === Infinity) return;
  // The axis fitted to the view, at least 2 m high.
  if (massimo - minimo < 2) { const m = (massimo + minimo) / 2; minimo = m - 1; massimo = m + 1; }
  const y = (h) => altezza - 10 - ((h - minimo) / (massimo - minimo)) * (altezza - 22);
  g.strokeStyle = g.fillStyle = COLORI.altitudine;
  if (l) rettangoliRiassunto(g, s, l, (lo, hi) => [y(hi) - 0.8, y(lo) + 0.8]);
  else {
    g.lineWidth = 1.6;
    g.beginPath();
    punti.forEach(([m, h], i) => { if (i === 0) g.moveTo(s.x(m), y(h)); else g.lineTo(s.x(m), y(h)); });
    g.stroke();
    g.lineWidth = 1;
  }
  const cifre = massimo - minimo < 20 ? 1 : 0;
  c.asse = [minimo, massimo];
  testoConAlone(g, massimo.toFixed(cifre) + " m", 4, 12, COLORI.tenue);
  testoConAlone(g, minimo.toFixed(cifre) + " m", 4, altezza - 2, COLORI.tenue);
  c.valoreIn = (m) => {
    if (m < p.xs[0] || m > p.xs[p.xs.length - 1]) return null;
    const h = altitudineA(p, m);
    return { nome: "altitude", da: Math.round(m), valori: [["altitude", Math.abs(h).toFixed(1) + (h < 0 ? " m below" : " m above") + " the start"]] };
  };
}

// The run of a profile under the pointer, in the language's words.
function trattoSotto(p, m, chiave, campo) {
  const t = trattoA(p, m);
  if (!t) return null;
  const [etichetta, unita] = campoLingua(chiave, campo);
  return { nome: nomeTipo(chiave), da: t[0], a: t[1], valori: [[etichetta, conUnita(t[2], unita)]] };
}

function disegnaPendenza(c, g, s, altezza) {
  const p = pronti.pendenze;
  const [lo, hi] = estremi(p, s);
  const minimo = Math.min(-1, lo), massimo = Math.max(1, hi);
  const y = (v) => 8 + ((massimo - v) / (massimo - minimo)) * (altezza - 16);
  const l = livelloPer(p, s);
  g.globalAlpha = 0.6;
  if (l) {
    g.fillStyle = COLORI.salita;
    rettangoliRiassunto(g, s, l, (lo, hi) => (hi > 0 ? [y(hi), y(0)] : null));
    g.fillStyle = COLORI.discesa;
    rettangoliRiassunto(g, s, l, (lo) => (lo < 0 ? [y(0), y(lo)] : null));
  } else {
    for (const [da, a, v] of trattiVisibili(p)) {
      if (v === 0) continue;
      g.fillStyle = v > 0 ? COLORI.salita : COLORI.discesa;
      const x1 = s.x(da), x2 = s.x(a);
      g.fillRect(x1, Math.min(y(0), y(v)), Math.max(x2 - x1, 0.6), Math.abs(y(v) - y(0)));
    }
  }
  g.globalAlpha = 1;
  g.strokeStyle = "#78909c";
  g.beginPath(); g.moveTo(0, y(0)); g.lineTo(s.larghezza, y(0)); g.stroke();
  const unita = campoLingua("pendenza", "pendenza")[1];
  // The scale's values stand inside the lane, clear of its name, and the
  // stretches' values start past them.
  testoConAlone(g, "+" + massimo + " " + unita, 4, 12, COLORI.tenue);
  testoConAlone(g, minimo + " " + unita, 4, altezza - 3, COLORI.tenue);
  if (!l)
    for (const [da, a, v] of trattiVisibili(p)) {
      const x1 = Math.max(s.x(da), 48), x2 = Math.min(s.x(a), s.larghezza);
      if (x2 - x1 < 16 || v === 0) continue;
      const t = (v > 0 ? "+" : "") + v;
      if (x2 - x1 > g.measureText(t).width + 6) testoConAlone(g, t, x1 + 3, v > 0 ? y(v) + 11 : y(v) - 3, COLORI.testo);
    }
  c.valoreIn = (m) => trattoSotto(p, m, "pendenza", "pendenza");
}

function disegnaCurve(c, g, s, altezza) {
  const mezzo = altezza / 2;
  g.strokeStyle = "#90a4ae";
  g.beginPath(); g.moveTo(0, mezzo); g.lineTo(s.larghezza, mezzo); g.stroke();
  const p = pronti.curve;
  const h = (classe) => (Math.abs(classe) / 6) * (mezzo - 3);
  const l = livelloPer(p, s);
  if (l) {
    g.fillStyle = "#3949ab";
    rettangoliRiassunto(g, s, l, (lo, hi) => (hi > 0 && hi < Infinity ? [mezzo - h(hi), mezzo] : null));
    g.fillStyle = "#00897b";
    rettangoliRiassunto(g, s, l, (lo) => (lo < 0 && lo > -Infinity ? [mezzo, mezzo + h(lo)] : null));
  } else
    for (const [da, a, classe] of trattiVisibili(p)) {
      const x1 = s.x(da), x2 = s.x(a);
      g.fillStyle = classe > 0 ? "#3949ab" : "#00897b";
      g.fillRect(x1, classe > 0 ? mezzo - h(classe) : mezzo, Math.max(x2 - x1, 0.8), h(classe));
    }
  testoConAlone(g, "right (d)", 4, 11, "#3949ab");
  testoConAlone(g, "left (s)", 4, altezza - 3, "#00897b");
  c.valoreIn = (m) => {
    const t = trattoA(p, m);
    if (t) {
      const [da, a, conLato] = t;
      const lato = conLato > 0 ? "d" : "s", classe = Math.abs(conLato);
      return { nome: nomeTipo("curvad1") + " to the " + (lato === "d" ? "right (d)" : "left (s)"), da, a,
        valori: [["class", classe + " (radius about " + Math.round(1 / dati.costanti_curva[classe - 1]) + " m)"], ["length", metri(a - da)], ["read from", "the plan"]] };
    }
    return dati.pianta ? { nome: "straight", da: m, valori: [["curvature", "none"]] } : null;
  };
}

function disegnaVelocita(c, g, s, altezza) {
  const p = pronti.velocita;
  let massimo = Math.max(40, estremi(p, s)[1]);
  massimo = Math.ceil((massimo * 1.15) / 20) * 20;
  const y = (v) => altezza - 6 - (v / massimo) * (altezza - 14);
  g.strokeStyle = COLORI.griglia;
  g.beginPath();
  const passo = massimo > 160 ? 40 : 20;
  for (let v = passo; v < massimo; v += passo) { g.moveTo(0, y(v)); g.lineTo(s.larghezza, y(v)); }
  g.stroke();
  for (let v = passo; v < massimo; v += passo) testoConAlone(g, String(v), s.larghezza - 26, y(v) + 4, COLORI.tenue);
  disegnaGradini(g, s, p, y, COLORI.velocita, 2);
  if (!livelloPer(p, s))
    for (const [da, a, v] of trattiVisibili(p)) {
      const x1 = Math.max(s.x(da), 0), x2 = Math.min(s.x(a), s.larghezza);
      if (x2 - x1 > 30) testoConAlone(g, String(v), x1 + 3, y(v) - 4, COLORI.velocita);
    }
  for (const o of oggettiIn(["restriction", "avviso", "preavviso", "fine_rallentamento"], s, 2)) {
    const x1 = s.x(o.da), x2 = s.x(o.a);
    if (o.tipo === "restriction") {
      const v = campoTenuto(o, "v") || 0;
      g.fillStyle = "rgba(239,108,0,0.22)";
      g.fillRect(x1, y(v), Math.max(x2 - x1, 2), altezza - 6 - y(v));
      g.strokeStyle = COLORI.rallentamento;
      g.lineWidth = 2.5;
      g.beginPath(); g.moveTo(x1, y(v)); g.lineTo(Math.max(x2, x1 + 2), y(v)); g.stroke();
      g.lineWidth = 1;
      testoConAlone(g, v + "", x1 + 2, y(v) + 12, COLORI.rallentamento);
      segna(c, o, x1, Math.max(x2, x1 + 4), y(v) - 4, altezza);
    } else if (o.tipo === "avviso") {
      const xm = (x1 + x2) / 2;
      g.fillStyle = "#fff3e0";
      g.strokeStyle = COLORI.rallentamento;
      g.lineWidth = 1.5;
      g.beginPath(); g.moveTo(xm, altezza - 22); g.lineTo(xm - 6, altezza - 9); g.lineTo(xm + 6, altezza - 9); g.closePath();
      g.fill(); g.stroke();
      g.lineWidth = 1;
      segna(c, o, xm - 7, xm + 7, altezza - 24, altezza - 6);
    } else if (o.tipo === "preavviso") {
      g.fillStyle = COLORI.rallentamento;
      g.fillRect(x1, altezza - 6, Math.max(x2 - x1 - 1, 1), 4);
      segna(c, o, x1, Math.max(x2, x1 + 3), altezza - 8, altezza);
    } else {
      g.fillStyle = COLORI.rallentamento;
      g.fillRect(x1, altezza - 30, 2, 24);
      segna(c, o, x1 - 3, x1 + 4, altezza - 30, altezza);
    }
    contornoOltre(g, o, x1, x2, 2, altezza - 2);
  }
  c.valoreIn = (m) => trattoSotto(p, m, "velocita", "velocita");
}

function disegnaAderenza(c, g, s, altezza) {
  const p = pronti.aderenze;
  const massimo = Math.max(1, estremi(p, s)[1]);
  const y = (v) => altezza - 5 - (v / massimo) * (altezza - 16);
  disegnaGradini(g, s, p, y, COLORI.aderenza, 1.8);
  if (!livelloPer(p, s))
    for (const [da, a, v] of trattiVisibili(p)) {
      const x1 = Math.max(s.x(da), 0), x2 = Math.min(s.x(a), s.larghezza);
      if (x2 - x1 > 28) testoConAlone(g, String(v), x1 + 3, y(v) - 3 < 10 ? y(v) + 11 : y(v) - 3, COLORI.aderenza);
    }
  c.valoreIn = (m) => trattoSotto(p, m, "aderenza", "valore");
}

function disegnaMontagne(c, g, s, altezza) {
  const p = pronti.montagne;
  const l = livelloPer(p, s);
  if (l) {
    g.fillStyle = MONTAGNE[1];
    rettangoliRiassunto(g, s, l, (lo, hi) => (hi !== 0 && hi > -Infinity ? [6, altezza - 6] : null));
  } else
    for (const [da, a, v] of trattiVisibili(p)) {
      if (v === 0) continue;
      const x1 = s.x(da), x2 = Math.max(s.x(a), x1 + 2);
      g.fillStyle = MONTAGNE[v % MONTAGNE.length];
      g.fillRect(x1, 6, x2 - x1, altezza - 12);
      const t = campoLingua("montagna", "tipo")[0] + " " + v;
      // Light letters on the dark fills, with room to spare or beside the stretch.
      if (x2 - x1 > g.measureText(t).width + 8) { g.fillStyle = v % MONTAGNE.length === 2 || v % MONTAGNE.length === 4 ? "#263238" : "#ffffff"; g.fillText(t, Math.max(x1, 0) + 4, altezza / 2 + 4); }
    }
  // The markers, where each cell's stretch has room.
  if ((vista.a - vista.da) / s.larghezza < metriCella() / 2) {
    g.fillStyle = "#ffeb3b";
    for (const k of dati.marcatori || []) {
      const [da, a] = trattoCella(k);
      const x = s.x((da + a) / 2);
      if (x >= 0 && x <= s.larghezza) g.fillRect(x - 1, 3, 2, 4);
    }
  }
  c.valoreIn = (m) => {
    const t = trattoSotto(p, m, "montagna", "tipo");
    if (!t || t.valori[0][1] === "0") return null;
    let marcati = 0;
    for (const k of dati.marcatori || []) { const da = trattoCella(k)[0]; if (da >= t.da && da < t.a) ++marcati; }
    t.valori.push(["markers", marcati ? marcati + " (every fourth cell)" : "none"]);
    return t;
  };
}

function disegnaStazioni(c, g, s, altezza) {
  const righe = [];
  g.font = FONT_NERETTO;
  for (const st of dati.stazioni) {
    const x1 = s.x(st.da), x2 = s.x(st.a), xp = s.x(st.punto);
    if (x2 < -200 || x1 > s.larghezza + 200) continue;
    g.fillStyle = "rgba(30,90,168,0.28)";
    g.fillRect(x1, altezza - 20, Math.max(x2 - x1, 2), 10);
    if (st.fermata !== null) {
      const [da, a] = trattoCella(st.fermata);
      const xf = s.x(da), xf2 = s.x(a);
      g.fillStyle = COLORI.stazione;
      g.fillRect(xf, altezza - 24, Math.max(xf2 - xf, 2.5), 18);
    }
    g.strokeStyle = COLORI.stazione;
    g.lineWidth = 1.5;
    g.beginPath(); g.moveTo(xp, altezza - 26); g.lineTo(xp, altezza - 4); g.stroke();
    g.lineWidth = 1;
    // Names in as many rows as they need not to overlap.
    const nome = (st.oltre ? "⚑ " : "") + st.nome;
    const w = g.measureText(nome).width;
    const x = Math.min(Math.max(xp - w / 2, 2), s.larghezza - w - 2);
    let r = 0;
    while (r < righe.length && righe[r] > x - 6) ++r;
    righe[r] = x + w;
    if (r < 3) testoConAlone(g, nome, x, 12 + r * 12, st.oltre ? COLORI.oltre : COLORI.stazione);
    contornoOltre(g, st, x1, x2, altezza - 26, altezza - 4);
    segna(c, descriviStazione(st), Math.min(x1, xp - 4), Math.max(x2, xp + 4), 0, altezza);
  }
  g.font = FONT;
}

function descriviStazione(st) {
  return { ...st, nome: nomeTipo(st.chiave) + " " + st.nome, dove: st.punto };
}

function disegnaSegnali(c, g, s, altezza) {
  const mezzo = 18;
  const nomi = vista.a - vista.da < 20000;
  // One path for the stems and one for each aspect code's symbols: a frame
  // draws a few shapes, however many signals are in view.
  const visibili = oggettiIn(["signal"], s);
  const simboli = new Map();
  g.beginPath();
  for (const o of visibili) {
    const x = s.x((o.da + o.a) / 2);
    g.moveTo(x, mezzo + 10); g.lineTo(x, mezzo);
    const k = o.gruppo % ASPETTI.length;
    if (!simboli.has(k)) simboli.set(k, []);
    simboli.get(k).push(x);
    segna(c, o, x - 6, x + 6, 0, mezzo + 12);
  }
  g.strokeStyle = COLORI.binario;
  g.stroke();
  for (const [k, xs] of simboli) {
    g.beginPath();
    // The aspect code tells the kinds apart: colour, and a square for the odd ones.
    for (const x of xs) if (k % 2) g.rect(x - 4, mezzo - 8, 8, 8); else { g.moveTo(x + 4.5, mezzo - 4); g.arc(x, mezzo - 4, 4.5, 0, 2 * Math.PI); }
    g.fillStyle = ASPETTI[k];
    g.fill();
    g.strokeStyle = "#ffffff";
    g.stroke();
  }
  for (const o of visibili) {
    const x = s.x((o.da + o.a) / 2);
    contornoOltre(g, o, x - 5, x + 5, mezzo - 10, mezzo + 11);
    if (nomi) testoConAlone(g, String(o.gruppo), x + 6, mezzo - 2, COLORI.tenue);
  }
  // The code-repetition marks below: one tick per cell, its value under the
  // pointer; one path for each colour.
  const marche = dati.marche || [];
  const tacche = [new Path2D(), new Path2D()];
  let ultimo = -Infinity;
  const largo = s.x(metriCella()) - s.x(0);
  for (let i = primoDa(pronti.marche, vista.da - metriCella()); i < marche.length && pronti.marche[i] <= vista.a; ++i) {
    const x1 = s.x(pronti.marche[i]);
    if (x1 - ultimo < 2) continue;
    ultimo = x1;
    const x2 = x1 + largo;
    tacche[marche[i][2] ? 1 : 0].rect(x1, altezza - 12, Math.max(x2 - x1 - 1, 1), 8);
    segna(c, marche[i], x1, Math.max(x2, x1 + 3), altezza - 14, altezza, descriviMarca);
  }
  g.fillStyle = "#8e6d00";
  g.fill(tacche[0]);
  g.fillStyle = COLORI.stazione;
  g.fill(tacche[1]);
  testoConAlone(g, "marks", 4, altezza - 14, COLORI.tenue);
}

// A code-repetition mark as the data give it: [cell, mark, of a station (1)
// or a signal (0), the signal's aspect code, number 1 nearest to 4 farthest].
function descriviMarca([k, v, stazione, codice, numero]) {
  const [da, a] = trattoCella(k);
  return { nome: stazione ? "station approach mark" : "code-repetition mark", cella: k, da, a,
    valori: [["mark", String(v)], ["meaning", stazione ? "approach mark " + numero + " of a station's stop" : "aspect code " + codice + ", mark " + numero + " before its signal"]] };
}

function disegnaAbbattimenti(c, g, s, altezza) {
  const y = altezza / 2;
  for (const o of oggettiIn(["abatement"], s)) {
    const x = s.x((o.da + o.a) / 2);
    const automatico = o.automatico === 1;
    g.beginPath();
    g.moveTo(x, y - 7); g.lineTo(x + 5, y); g.lineTo(x, y + 7); g.lineTo(x - 5, y); g.closePath();
    g.lineWidth = 1.6;
    g.strokeStyle = automatico ? COLORI.automatico : COLORI.abbattimento;
    g.fillStyle = automatico ? "#ffffff" : COLORI.abbattimento;
    if (!automatico && campoTenuto(o, "valore") === null) g.fillStyle = "#e1bee7";
    g.fill(); g.stroke();
    g.lineWidth = 1;
    contornoOltre(g, o, x - 6, x + 6, y - 9, y + 9);
    segna(c, o, x - 6, x + 6, 0, altezza);
  }
}

function disegnaCartelli(c, g, s, altezza) {
  const testi = vista.a - vista.da < 20000;
  for (const o of oggettiIn(["indicatore", "cartello", "ignoto"], s)) {
    const x = s.x((o.da + o.a) / 2);
    if (o.tipo === "indicatore") {
      g.fillStyle = COLORI.indicatore;
      g.fillRect(x - 5, 6, 10, 10);
      g.fillStyle = "#ffffff";
      g.fillText("v", x - 3, 15);
    } else if (o.tipo === "cartello") {
      g.strokeStyle = COLORI.cartello;
      g.beginPath(); g.moveTo(x, 34); g.lineTo(x, 20); g.stroke();
      g.fillStyle = COLORI.cartello;
      g.fillRect(x, 20, 9, 6);
      if (testi) testoConAlone(g, o.valori[0][1], x + 12, 30, COLORI.cartello);
    } else {
      g.fillStyle = "#000000";
      g.fillRect(x - 4, 14, 8, 8);
    }
    contornoOltre(g, o, x - 6, x + 10, 4, altezza - 4);
    segna(c, o, x - 6, x + 10, 0, altezza);
  }
}

function disegnaProblemi(c, g, s) {
  for (const d of pronti.problemi) {
    if (d.posizione === null || d.posizione < vista.da - 1000 || d.posizione > vista.a + 1000) continue;
    const x = s.x(d.posizione);
    g.fillStyle = d.tipo === "errore" ? COLORI.oltre : d.tipo === "avviso" ? COLORI.avviso : "#78909c";
    g.beginPath(); g.moveTo(x, 4); g.lineTo(x + 6, 26); g.lineTo(x - 6, 26); g.closePath(); g.fill();
    g.fillStyle = "#ffffff";
    g.fillText("!", x - 2, 23);
    segna(c, { nome: d.tipo === "errore" ? "error: the row was dropped" : d.tipo === "avviso" ? "warning" : "note", da: d.posizione, riga: d.riga, valori: [["", d.testo]] }, x - 7, x + 7, 0, 30);
  }
}

// A drawn object's box under the pointer; descrivi, when given, makes its
// description from ogg only when the pointer comes.
function segna(c, ogg, x1, x2, y1, y2, descrivi = null) { c.scatole.push({ x1, x2, y1, y2, ogg, descrivi }); }

function contornoOltre(g, o, x1, x2, y1, y2) {
  if (!o.oltre) return;
  g.strokeStyle = COLORI.oltre;
  g.lineWidth = 1.5;
  g.setLineDash([3, 2]);
  g.strokeRect(x1 - 2, y1, Math.max(x2 - x1, 2) + 4, y2 - y1);
  g.setLineDash([]);
  g.lineWidth = 1;
}

function disegnaCorsie() {
  const tela = document.getElementById("tela");
  const g = preparaCanvas(tela, larghezzaCorsie, altezzaCorsie);
  const s = scala(larghezzaCorsie);
  for (const c of corsie) {
    c.larghezza = larghezzaCorsie;
    c.scatole = [];
    c.valoreIn = null;
    g.save();
    g.translate(0, c.y);
    griglia(g, s, c.altezza);
    oltreLaFine(g, s, c.altezza);
    if (dati.celle > 0 || c.id === "stazioni" || c.id === "problemi" || c.id === "distanza") c.disegna(c, g, s, c.altezza);
    g.restore();
    g.fillStyle = "#e4e9eb";
    g.fillRect(0, c.y + c.altezza, larghezzaCorsie, 1);
  }
  const contenitore = document.getElementById("corsie");
  contenitore.dataset.da = String(Math.round(vista.da));
  contenitore.dataset.a = String(Math.round(vista.a));
}

// --- the plan -----------------------------------------------------------------

// The plan thinned into levels: each keeps every second point of the one
// before, so that a view draws about the same number of points at any zoom.
function preparaPianta() {
  if (!dati.pianta) return null;
  const { passo, decimetri } = dati.pianta;
  const n = decimetri.length / 2;
  const base = new Float64Array(2 * n);
  let x = 0, y = 0;
  for (let i = 0; i < n; ++i) {
    if (decimetri[2 * i] === null) { base[2 * i] = base[2 * i + 1] = NaN; continue; }
    x += decimetri[2 * i]; y += decimetri[2 * i + 1];
    base[2 * i] = x / 10; base[2 * i + 1] = y / 10;
  }
  const livelli = [{ passo, xy: base }];
  while (livelli[livelli.length - 1].xy.length / 2 > 2000) {
    const prima = livelli[livelli.length - 1];
    const m = Math.ceil(prima.xy.length / 4);
    const xy = new Float64Array(2 * m);
    for (let i = 0; i < m; ++i) { xy[2 * i] = prima.xy[4 * i]; xy[2 * i + 1] = prima.xy[4 * i + 1]; }
    livelli.push({ passo: prima.passo * 2, xy });
  }
  return { livelli };
}

function puntoPianta(m) {
  const l = pronti.pianta.livelli[0];
  const i = Math.round(m / l.passo);
  if (i < 0 || 2 * i + 1 >= l.xy.length || Number.isNaN(l.xy[2 * i])) return null;
  return [l.xy[2 * i], l.xy[2 * i + 1]];
}

function disegnaPianta() {
  const canvas = document.getElementById("pianta");
  const larghezza = larghezzaPianta, altezza = 260;
  const g = preparaCanvas(canvas, larghezza, altezza);
  const c = { scatole: [], larghezza };
  canvas.corsia = c;
  canvas.parentElement.dataset.da = String(Math.round(vista.da));
  canvas.parentElement.dataset.a = String(Math.round(vista.a));
  const pianta = pronti.pianta;
  if (!pianta) return;
  const span = vista.a - vista.da;
  // The thinnest level that still gives a point every two pixels or so.
  let livello = pianta.livelli[0];
  for (const l of pianta.livelli) if (span / l.passo >= larghezza / 2) livello = l;
  const da = Math.max(0, Math.floor(vista.da / livello.passo)), a = Math.min(livello.xy.length / 2 - 1, Math.ceil(vista.a / livello.passo));
  // Turned so that the visible stretch runs from left to right.
  let primo = -1, ultimo = -1;
  for (let i = da; i <= a; ++i) if (!Number.isNaN(livello.xy[2 * i])) { if (primo < 0) primo = i; ultimo = i; }
  if (primo < 0) return;
  const dx = livello.xy[2 * ultimo] - livello.xy[2 * primo], dy = livello.xy[2 * ultimo + 1] - livello.xy[2 * primo + 1];
  const angolo = Math.hypot(dx, dy) > 1 ? Math.atan2(dy, dx) : 0;
  const cs = Math.cos(angolo), sn = Math.sin(angolo);
  let xmin = Infinity, xmax = -Infinity, ymin = Infinity, ymax = -Infinity;
  for (let i = da; i <= a; ++i) {
    const x0 = livello.xy[2 * i], y0 = livello.xy[2 * i + 1];
    if (Number.isNaN(x0)) continue;
    const x = cs * x0 + sn * y0, y = -sn * x0 + cs * y0;
    xmin = Math.min(xmin, x); xmax = Math.max(xmax, x); ymin = Math.min(ymin, y); ymax = Math.max(ymax, y);
  }
  if (xmin === Infinity) return;
  const margine = 30;
  const sc = Math.min((larghezza - 2 * margine) / Math.max(xmax - xmin, 1), (altezza - 2 * margine - 20) / Math.max(ymax - ymin, 1));
  const cx = larghezza / 2 - ((xmin + xmax) / 2) * sc, cy = (altezza - 20) / 2 + ((ymin + ymax) / 2) * sc;
  const sx = (x0, y0) => cx + (cs * x0 + sn * y0) * sc, sy = (x0, y0) => cy - (-sn * x0 + cs * y0) * sc;
  // The stretch on either side of the view, faint, then the view itself.
  // The stretch from point i1 to i2, every passo-th point (the faint ones
  // beside the view need fewer).
  const traccia = (i1, i2, colore, spessore, passo) => {
    g.beginPath();
    let su = false;
    for (let i = Math.max(0, i1); i <= Math.min(livello.xy.length / 2 - 1, i2); i += i + passo > i2 && i < i2 ? Math.max(1, i2 - i) : passo) {
      const x = livello.xy[2 * i], y = livello.xy[2 * i + 1];
      if (Number.isNaN(x)) { su = false; continue; }
      if (su) g.lineTo(sx(x, y), sy(x, y)); else { g.moveTo(sx(x, y), sy(x, y)); su = true; }
    }
    g.strokeStyle = colore;
    g.lineWidth = spessore;
    g.lineJoin = "bevel";
    g.stroke();
  };
  const n = a - da;
  traccia(da - n, da, "#cfd8dc", 2, 4);
  traccia(a, a + n, "#cfd8dc", 2, 4);
  // A long view's points crowd: a line one pixel wide costs a frame far less.
  traccia(da, a, COLORI.binario, span > 50000 ? 1 : 3, 1);
  g.lineWidth = 1;
  const suSchermo = (m) => { const p = puntoPianta(m); return p ? [sx(p[0], p[1]), sy(p[0], p[1])] : null; };
  if (evidenza) {
    const p = suSchermo((evidenza.da + evidenza.a) / 2);
    if (p) { g.fillStyle = COLORI.evidenza; g.beginPath(); g.arc(p[0], p[1], 14, 0, 2 * Math.PI); g.fill(); }
  }
  let ultimo2 = null;
  const simboli = new Map();
  // Thinned along the route first, as in the lanes, then on the screen.
  for (const o of oggettiIn(["signal"], scala(larghezza))) {
    const p = suSchermo((o.da + o.a) / 2);
    if (!p || (ultimo2 && Math.abs(p[0] - ultimo2[0]) + Math.abs(p[1] - ultimo2[1]) < 4 && !o.oltre)) continue;
    ultimo2 = p;
    const k = o.gruppo % ASPETTI.length;
    if (!simboli.has(k)) simboli.set(k, new Path2D());
    simboli.get(k).moveTo(p[0] + 3.5, p[1]);
    simboli.get(k).arc(p[0], p[1], 3.5, 0, 2 * Math.PI);
    segna(c, o, p[0] - 5, p[0] + 5, p[1] - 5, p[1] + 5);
  }
  for (const [k, percorso] of simboli) { g.fillStyle = ASPETTI[k]; g.fill(percorso); }
  const punti = [];
  for (const st of dati.stazioni) {
    if (st.punto < vista.da || st.punto > vista.a || st.punto > dati.lunghezza) continue;
    const p = suSchermo(st.punto);
    if (!p) continue;
    g.fillStyle = "#ffffff";
    g.strokeStyle = COLORI.stazione;
    g.lineWidth = 2.5;
    g.beginPath(); g.arc(p[0], p[1], 6, 0, 2 * Math.PI); g.fill(); g.stroke();
    g.lineWidth = 1;
    segna(c, descriviStazione(st), p[0] - 7, p[0] + 7, p[1] - 7, p[1] + 7);
    punti.push([st, p]);
  }
  // Each name takes the first free place around its point: above, below,
  // then further out; a name with no room is left to the stations' lane.
  const occupati = punti.map(([, p]) => [p[0] - 7, p[0] + 7, p[1] - 7, p[1] + 7]);
  g.font = FONT_NERETTO;
  for (const [st, p] of punti) {
    const w = g.measureText(st.nome).width;
    const x = Math.min(Math.max(p[0] - w / 2, 2), larghezza - w - 2);
    for (const dy of [-11, 20, -24, 33]) {
      const r = [x - 3, x + w + 3, p[1] + dy - 10, p[1] + dy + 2];
      if (r[2] < 0 || r[3] > altezza - 24) continue;
      if (occupati.some((o) => r[0] < o[1] && o[0] < r[1] && r[2] < o[3] && o[2] < r[3])) continue;
      occupati.push(r);
      testoConAlone(g, st.nome, x, p[1] + dy, COLORI.stazione);
      break;
    }
  }
  g.font = FONT;
  // The scale bar.
  const metriBarra = passoTondo(larghezza / sc / 6, 1);
  const bx = 14, by = altezza - 12, fine = bx + metriBarra * sc;
  g.strokeStyle = COLORI.binario;
  g.lineWidth = 2;
  g.beginPath(); g.moveTo(bx, by); g.lineTo(fine, by); g.moveTo(bx, by - 4); g.lineTo(bx, by + 4); g.moveTo(fine, by - 4); g.lineTo(fine, by + 4); g.stroke();
  g.lineWidth = 1;
  g.fillStyle = COLORI.testo;
  g.fillText(metriBarra >= 1000 ? metriBarra / 1000 + " km" : metriBarra + " m", fine + 6, by + 4);
}

// --- what an object says ------------------------------------------------------

function riga(tabella, k, v, classe) {
  const tr = tabella.insertRow();
  if (classe) tr.className = classe;
  tr.insertCell().textContent = k;
  const td = tr.insertCell();
  if (v instanceof Node) td.append(v); else td.textContent = v;
  return tr;
}

// The fields of an object's row kind, each by its label and unit: what the
// cell (or record) keeps and, from the sources, what the row wrote.
function tabellaCampi(ogg) {
  const tabella = document.createElement("table");
  tabella.className = "campi";
  const campi = tipoLingua(ogg.chiave).campi;
  const scritti = ogg.scritti || null;
  const testa = tabella.createTHead().insertRow();
  for (const t of ["field", ogg.tenuti ? (ogg.slot !== undefined ? "in the record" : "in the cell") : "", scritti ? "in the row" : ""])
    if (t || t === "field") testa.insertCell().textContent = t;
  const corpo = tabella.createTBody();
  campi.forEach(([, etichetta, unita], i) => {
    const t = ogg.tenuti ? ogg.tenuti[i] : null, w = scritti ? scritti[i] : null;
    if (t === null && w === null) return;
    const tr = corpo.insertRow();
    tr.insertCell().textContent = etichetta;
    const vuoto = (v) => (v === null || v === undefined ? "—" : conUnita(v, unita));
    if (ogg.tenuti) tr.insertCell().textContent = vuoto(t);
    if (scritti) tr.insertCell().textContent = vuoto(w);
    if (t !== null && w !== null && t !== w) tr.className = "differente";
  });
  return tabella;
}

function descrizione(ogg) {
  const div = document.createElement("div");
  const titolo = document.createElement("div");
  titolo.className = "titolo-ogg";
  titolo.textContent = ogg.nome;
  div.append(titolo);
  const dove0 = document.createElement("div");
  dove0.className = "dove";
  const parti = [];
  if (ogg.scritto_a !== undefined && ogg.scritto_a !== null) parti.push("written at " + metri(ogg.scritto_a));
  if (ogg.cella !== undefined) parti.push(cellaTesto(ogg.cella));
  else if (ogg.a !== undefined && ogg.a !== ogg.da) parti.push(metri(ogg.da) + " to " + metri(ogg.a));
  else if (ogg.da !== undefined && !parti.length) parti.push("at " + metri(ogg.da));
  const m = ogg.dove ?? ogg.scritto_a ?? ogg.da;
  if (m !== undefined && m !== null && chilometrica(m) !== null) parti.push(kmTesto(chilometrica(m)));
  dove0.textContent = parti.join(" · ");
  div.append(dove0);
  if (ogg.chiave) div.append(tabellaCampi(ogg));
  if (ogg.valori && ogg.valori.length) {
    const tabella = document.createElement("table");
    for (const [k, v] of ogg.valori) riga(tabella, k, v);
    div.append(tabella);
  }
  if (ogg.oltre) {
    const o = document.createElement("div");
    o.className = "oltre";
    o.textContent = "⚑ past the route's end (" + metri(dati.lunghezza) + "), in the spare cells";
    div.append(o);
  }
  if (ogg.riga) {
    const r = document.createElement("div");
    r.className = "riga-sorgente";
    const tipo = ogg.chiave ? nomeTipo(ogg.chiave) : "";
    r.append(ogg.automatico ? "placed by the post-pass for the " + nomeTipo("rallentamento") + " row " : tipo ? "placed by the " + tipo + " row " : "row ", collegamentoRiga(ogg.riga));
    div.append(r);
  }
  return div;
}

function mostra(ogg, ex, ey) {
  if (fissato) return;
  const s = document.getElementById("suggerimento");
  if (!ogg) { s.hidden = true; return; }
  s.textContent = "";
  s.append(descrizione(ogg));
  s.classList.remove("fissato");
  s.hidden = false;
  posiziona(s, ex, ey);
}

function posiziona(s, ex, ey) {
  const w = s.offsetWidth, h = s.offsetHeight;
  s.style.left = Math.max(4, Math.min(ex + 14, window.innerWidth - w - 6)) + "px";
  s.style.top = Math.max(4, ey + 16 + h > window.innerHeight ? ey - h - 10 : ey + 16) + "px";
}

// A click pins the description under the pointer, so that its row's link
// can be followed; a click elsewhere, Escape or its × lets it go.
function fissa(ogg, ex, ey) {
  fissato = null;
  const s = document.getElementById("suggerimento");
  if (!ogg) { s.hidden = true; return; }
  s.textContent = "";
  const chiudi = document.createElement("button");
  chiudi.type = "button";
  chiudi.className = "chiudi";
  chiudi.textContent = "×";
  chiudi.title = "close (Esc)";
  chiudi.addEventListener("click", () => fissa(null));
  s.append(chiudi, descrizione(ogg));
  s.classList.add("fissato");
  s.hidden = false;
  posiziona(s, ex, ey);
  fissato = ogg;
}

function sotto(c, x, y) {
  let migliore = null, distanza = Infinity;
  for (const b of c.scatole) {
    if (y < b.y1 - 2 || y > b.y2 + 2) continue;
    const d = x < b.x1 ? b.x1 - x : x > b.x2 ? x - b.x2 : 0;
    if (d <= 3 && d < distanza) { migliore = b.descrivi ? b.descrivi(b.ogg) : b.ogg; distanza = d; }
  }
  if (!migliore && c.valoreIn) migliore = c.valoreIn(scala(c.larghezza).m(x));
  return migliore;
}

// The pointer over a canvas: corsiaA(y) gives the lane at a height of it and
// the height within that lane.
function collegaPuntatore(canvas, corsiaA) {
  let trascina = null;
  const dove = (e) => {
    const r = canvas.getBoundingClientRect();
    const [c, y] = corsiaA(e.clientY - r.top);
    return { c, x: e.clientX - r.left, y };
  };
  canvas.addEventListener("pointerdown", (e) => {
    trascina = { x: e.clientX, da: vista.da, a: vista.a, mosso: false };
    canvas.setPointerCapture(e.pointerId);
    canvas.classList.add("trascina");
  });
  canvas.addEventListener("pointermove", (e) => {
    if (trascina) {
      const dx = e.clientX - trascina.x;
      if (Math.abs(dx) > 2 || trascina.mosso) {
        trascina.mosso = true;
        const m = (dx / (canvas === document.getElementById("pianta") ? larghezzaPianta : larghezzaCorsie)) * (trascina.a - trascina.da);
        ponVista(trascina.da - m, trascina.a - m);
        mostra(null);
      }
      return;
    }
    const p = dove(e);
    mostra(p.c ? sotto(p.c, p.x, p.y) : null, e.clientX, e.clientY);
  });
  canvas.addEventListener("pointerup", (e) => {
    const click = trascina && !trascina.mosso;
    trascina = null;
    canvas.classList.remove("trascina");
    if (!click) return;
    const p = dove(e);
    fissa(p.c ? sotto(p.c, p.x, p.y) : null, e.clientX, e.clientY);
  });
  canvas.addEventListener("pointercancel", () => { trascina = null; canvas.classList.remove("trascina"); });
  canvas.addEventListener("pointerleave", () => mostra(null));
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    const r = canvas.getBoundingClientRect();
    const centro = canvas.id === "pianta" ? undefined : scala(larghezzaCorsie).m(e.clientX - r.left);
    zoom(e.deltaY > 0 ? 1.25 : 0.8, centro);
  }, { passive: false });
}

// --- problems -----------------------------------------------------------------

// check's errors and warnings, then the notes the page makes itself: what
// lies past the route's end.
function elencoProblemi() {
  const r = dati.diagnosi.map((d) => ({ tipo: d.errore ? "errore" : "avviso", testo: d.testo, riga: d.riga, posizione: d.posizione }));
  // A row check warned of already is not noted again.
  const dette = new Set(dati.diagnosi.map((d) => d.riga));
  for (const st of dati.stazioni.filter((s) => s.oltre && !dette.has(s.riga)))
    r.push({ tipo: "nota", testo: nomeTipo(st.chiave) + " " + st.nome + " at " + metri(st.punto) + ": past the route's end", riga: st.riga, posizione: st.punto });
  for (const o of (dati.oggetti || []).filter((x) => x.oltre && !(x.riga && dette.has(x.riga))))
    r.push({ tipo: "nota", testo: o.nome + " at " + metri(o.da) + ": past the route's end", riga: o.riga, posizione: o.da });
  return r;
}

function plurale(n, parola) { return n + " " + parola + (n === 1 ? "" : "s"); }

function pannelloProblemi() {
  const elenco = pronti.problemi;
  const n = { errore: 0, avviso: 0, nota: 0 };
  for (const p of elenco) ++n[p.tipo];
  const pannello = document.getElementById("problemi");
  const conteggio = document.getElementById("conteggio-problemi");
  const testo = plurale(n.errore, "error") + " · " + plurale(n.avviso, "warning") + " · " + plurale(n.nota, "note");
  conteggio.hidden = dati.fonte !== "sources" && !elenco.length;
  conteggio.textContent = testo;
  conteggio.className = n.errore ? "errori" : n.avviso ? "avvisi" : "nessuno";
  conteggio.dataset.errori = String(n.errore);
  conteggio.dataset.avvisi = String(n.avviso);
  conteggio.dataset.note = String(n.nota);
  pannello.hidden = !elenco.length;
  document.getElementById("problemi-titolo").textContent = "Problems: " + testo;
  const ul = document.getElementById("problemi-elenco");
  ul.textContent = "";
  for (const p of elenco) {
    const li = document.createElement("li");
    li.className = p.tipo;
    const t = document.createElement("span");
    t.className = "testo";
    t.textContent = p.testo;
    li.append(t);
    if (p.posizione !== null && p.posizione !== undefined) {
      li.classList.add("con-posizione");
      li.title = "show " + dove(p.posizione);
      li.addEventListener("click", () => vaiA(p.posizione));
    }
    if (p.riga) li.append(" ", collegamentoRiga(p.riga));
    ul.append(li);
  }
}

// --- the page -----------------------------------------------------------------

function intestazione() {
  document.title = dati.percorso + " — train " + dati.treno;
  document.getElementById("titolo").textContent = dati.percorso + " — train " + dati.treno;
  const n = dati.conteggi;
  const conteggi = document.getElementById("conteggi");
  conteggi.textContent = (dati.lunghezza / 1000).toFixed(2) + " km · " + n.stazioni + " stations · " + n.segnali + " signals · " +
    n.rallentamenti + " speed restrictions · " + n.abbattimenti + " abatement points" +
    (dati.fonte === "sources" ? " · from " + dati.file_sorgenti.join(" and ") : " · from the compiled files");
  for (const k of ["stazioni", "segnali", "rallentamenti", "abbattimenti"]) conteggi.dataset[k] = String(n[k]);
  const esito = document.getElementById("esito");
  esito.hidden = !dati.esito;
  esito.textContent = dati.esito || "";
  document.getElementById("pianta-nota").textContent = dati.pianta ? "turned so that the view runs left to right" : "no plan file";

  const elenco = document.getElementById("stazioni");
  elenco.length = 1;
  dati.stazioni.forEach((st, i) => {
    const o = document.createElement("option");
    o.value = String(i);
    o.textContent = st.nome + " (" + dove(st.punto) + ")" + (st.oltre ? " ⚑ past the end" : "");
    elenco.append(o);
  });
  pannelloProblemi();
}

function disegnaTutto() {
  disegnaCorsie();
  disegnaPianta();
}

function carica(nuovi) {
  dati = nuovi;
  prepara();
  intestazione();
  creaCorsie();
  document.body.dataset.versione = String(dati.versione);
}

// watch rewrites the data script beside the page: it is loaded again every
// half second, and a new version is drawn keeping the view.
window.dati_scenario = (nuovi) => {
  if (nuovi.versione === dati.versione) return;
  carica(nuovi);
  if (fissato) fissa(null);
  chiediDisegno();
};

function ricaricaDati(nome) {
  setInterval(() => {
    const vecchio = document.getElementById("script-dati");
    if (vecchio) vecchio.remove();
    const s = document.createElement("script");
    s.id = "script-dati";
    s.src = nome + "?v=" + Date.now();
    document.body.append(s);
  }, 500);
}

function avvia() {
  carica(dati);
  vistaDaIndirizzo();
  disegnoChiesto = false;
  disegnaTutto();
  collegaPuntatore(document.getElementById("pianta"), (y) => [document.getElementById("pianta").corsia, y]);
  document.getElementById("piu").addEventListener("click", () => zoom(0.5));
  document.getElementById("meno").addEventListener("click", () => zoom(2));
  document.getElementById("tutto").addEventListener("click", () => ponVista(0, dati.lunghezza));
  document.getElementById("conteggio-problemi").addEventListener("click", () => {
    const p = document.getElementById("problemi");
    p.open = !p.open || p.hidden;
    if (!p.hidden) p.scrollIntoView({ block: "nearest" });
  });
  document.getElementById("stazioni").addEventListener("change", (e) => {
    const st = dati.stazioni[Number(e.target.value)];
    if (st) vaiA(st.punto, Math.max(2000, (st.a - st.da) * 3));
  });
  document.getElementById("vai-modulo").addEventListener("submit", (e) => {
    e.preventDefault();
    const campo = document.getElementById("vai");
    const r = leggiPosizione(campo.value);
    campo.setAttribute("aria-invalid", r.errore ? "true" : "false");
    messaggio(r.errore || r.nota || "", Boolean(r.errore));
    if (!r.errore) vaiA(r.metro);
  });
  document.addEventListener("keydown", (e) => {
    if (e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement) return;
    if (e.key === "ArrowLeft") sposta(-0.2);
    else if (e.key === "ArrowRight") sposta(0.2);
    else if (e.key === "+" || e.key === "=") zoom(0.5);
    else if (e.key === "-") zoom(2);
    else if (e.key === "Home") ponVista(0, dati.lunghezza);
    else if (e.key === "Escape") { fissa(null); evidenza = null; chiediDisegno(); }
    else return;
    e.preventDefault();
  });
  document.addEventListener("pointerdown", (e) => {
    if (fissato && !document.getElementById("suggerimento").contains(e.target) && !(e.target instanceof HTMLCanvasElement)) fissa(null);
  });
  window.addEventListener("resize", () => { misura(); chiediDisegno(); });
  window.addEventListener("hashchange", () => { vistaDaIndirizzo(); chiediDisegno(); });
  const script = document.getElementById("codice").dataset.scriptDati;
  if (script) ricaricaDati(script);
  document.body.dataset.pronta = "1";
}

avvia();
