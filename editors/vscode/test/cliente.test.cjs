// The client as the .vsix carries it: packaged with vsce, unpacked, and
// activated under a stand-in for VS Code's API, it starts the configured
// program with the single argument "lsp" over standard input and output and
// passes the strict setting; a program that is not there gives a message
// naming the setting. The packaged client loading at all shows that the
// .vsix holds its npm packages.
//   node cliente.test.cjs
"use strict";
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const Module = require("node:module");
const os = require("node:os");
const path = require("node:path");

const estensione = path.join(__dirname, "..");
const vsce = path.join(estensione, "node_modules", ".bin", "vsce");
if (!fs.existsSync(vsce)) {
  console.error("error: the client test needs @vscode/vsce: run (cd editors/vscode && npm ci)");
  process.exit(1);
}
const cartella = fs.mkdtempSync(path.join(os.tmpdir(), "cliente-"));
const fallimenti = [];
const esegui = (comando, argomenti, opzioni) => {
  const r = spawnSync(comando, argomenti, { encoding: "utf8", ...opzioni });
  if (r.status !== 0) throw new Error(`${comando} ${argomenti.join(" ")} gave ${r.status}: ${r.stderr}${r.error || ""}`);
};

// VS Code's API as far as the client reaches for it: settings, error
// messages, and for everything else an object that takes any call.
const impostazioni = {};
const messaggi = [];
function qualsiasi() {
  const f = function () {};
  return new Proxy(f, {
    get(_, k) {
      if (k === "then") return undefined;
      if (k === Symbol.iterator) return function* () {};
      if (k === "prototype") return f.prototype;
      if (k === "dispose") return () => {};
      return qualsiasi();
    },
    apply: () => qualsiasi(),
    construct: () => qualsiasi(),
  });
}
const sezione = (valori) => new Proxy({}, { get: (_, k) => (k in valori ? valori[k] : qualsiasi()) });
const vscode = sezione({
  __esModule: false,
  version: "1.95.0",
  env: { appName: "test", language: "en", machineId: "m", sessionId: "s", remoteName: undefined, uiKind: 1 },
  workspace: sezione({
    getConfiguration: () => ({ get: (k) => impostazioni[k] }),
    workspaceFolders: undefined,
    textDocuments: [],
  }),
  window: sezione({ showErrorMessage: async (m) => { messaggi.push(m); } }),
});

(async () => {
  try {
    esegui(vsce, ["package", "--allow-missing-repository", "--skip-license", "--out", path.join(cartella, "x.vsix")],
      { cwd: estensione });
    esegui("unzip", ["-q", path.join(cartella, "x.vsix"), "-d", path.join(cartella, "vsix")]);
    const risolvi = Module._resolveFilename;
    Module._resolveFilename = function (richiesta, ...resto) {
      return richiesta === "vscode" ? "vscode" : risolvi.call(this, richiesta, ...resto);
    };
    require.cache.vscode = { id: "vscode", filename: "vscode", loaded: true, exports: vscode };
    const cliente = require(path.join(cartella, "vsix", "extension", "extension.js"));

    // A program that answers: started as "PROGRAM lsp", told the setting.
    const registro = path.join(cartella, "messaggi");
    const programma = path.join(cartella, "scenario_tool");
    fs.writeFileSync(programma, `#!/bin/sh\nexec "${process.execPath}" "${path.join(__dirname, "server_finto.cjs")}" "$@"\n`, { mode: 0o755 });
    process.env.FAKE_LOG = registro;
    Object.assign(impostazioni, { "server.path": programma, strict: true });
    await cliente.activate({ subscriptions: [] });
    await cliente.deactivate();
    // The stopped client does not wait for the server to read its exit.
    for (let i = 0; i < 50 && !(fs.existsSync(registro) && fs.readFileSync(registro, "utf8").includes('"exit"')); ++i)
      await new Promise((fatto) => setTimeout(fatto, 100));
    const visti = fs.existsSync(registro) ? fs.readFileSync(registro, "utf8").trim().split("\n").map((r) => JSON.parse(r)) : [];
    const metodi = visti.map((m) => m.method).join(" ");
    if (metodi !== "initialize initialized shutdown exit") fallimenti.push(`the server saw "${metodi}"`);
    for (const m of visti)
      if (JSON.stringify(m.argv) !== '["lsp"]') fallimenti.push(`the server was started with ${JSON.stringify(m.argv)}, not ["lsp"]`);
    const opzioni = visti[0] && visti[0].params.initializationOptions;
    if (JSON.stringify(opzioni) !== '{"strict":true}') fallimenti.push(`initializationOptions ${JSON.stringify(opzioni)}`);
    if (messaggi.length) fallimenti.push(`a message where the server started: ${messaggi.join(" | ")}`);

    // A program that is not there: a message naming the setting (beside the
    // client's own, which it always shows).
    impostazioni["server.path"] = path.join(cartella, "absent");
    await cliente.activate({ subscriptions: [] });
    await cliente.deactivate();
    if (!messaggi.some((m) => m.includes("scenario.server.path")))
      fallimenti.push(`for a missing program the messages were ${JSON.stringify(messaggi)}`);
  } finally {
    fs.rmSync(cartella, { recursive: true, force: true });
  }
  if (fallimenti.length) {
    for (const f of fallimenti) console.error("FAIL " + f);
    process.exit(1);
  }
  console.log("the client: started the server as PROGRAM lsp, and named the setting for a missing program");
})().catch((e) => {
  console.error("FAIL " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
