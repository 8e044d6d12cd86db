// A stand-in for `scenario_tool lsp`: answers initialize and shutdown, and
// notes each message with the arguments it was started with (one JSON line
// each in the file FAKE_LOG).
"use strict";
const fs = require("node:fs");
let dati = Buffer.alloc(0);
const invia = (m) => {
  const b = Buffer.from(JSON.stringify({ jsonrpc: "2.0", ...m }));
  process.stdout.write(`Content-Length: ${b.length}\r\n\r\n`);
  process.stdout.write(b);
};
process.stdin.on("data", (d) => {
  dati = Buffer.concat([dati, d]);
  for (;;) {
    const h = dati.indexOf("\r\n\r\n");
    if (h < 0) return;
    const n = Number(/Content-Length: *(\d+)/i.exec(dati.subarray(0, h).toString())[1]);
    if (dati.length < h + 4 + n) return;
    const m = JSON.parse(dati.subarray(h + 4, h + 4 + n).toString());
    dati = dati.subarray(h + 4 + n);
    fs.appendFileSync(process.env.FAKE_LOG, JSON.stringify({ argv: process.argv.slice(2), method: m.method, params: m.params }) + "\n");
    if (m.method === "initialize") invia({ id: m.id, result: { capabilities: {} } });
    else if (m.method === "shutdown") invia({ id: m.id, result: null });
    else if (m.method === "exit") process.exit(0);
  }
});
