// The client: starts `scenario_tool lsp` over standard input and output for
// the scenario sources and leaves everything else to the server.
"use strict";

const vscode = require("vscode");
const { LanguageClient } = require("vscode-languageclient/node");

let client;

function newClient() {
  const config = vscode.workspace.getConfiguration("scenario");
  const command = config.get("server.path") || "scenario_tool";
  // Standard input and output, without a transport: the client would add
  // "--stdio" to the arguments for TransportKind.stdio.
  const server = { command, args: ["lsp"] };
  return new LanguageClient(
    "scenario",
    "Scenario sources",
    { run: server, debug: server },
    {
      // Saved files and unsaved ones alike: the server pairs a train source
      // with the line source of its folder by name.
      documentSelector: [
        { scheme: "file", language: "scenario" },
        { scheme: "untitled", language: "scenario" },
      ],
      initializationOptions: { strict: config.get("strict") === true },
      middleware: {
        // From the command palette the server's command comes without its
        // place: the active editor's document and the line under the cursor.
        executeCommand: (command, args, next) => {
          const editor = vscode.window.activeTextEditor;
          if (command === "scenario.showInViewer" && (!args || args.length === 0) && editor)
            args = [editor.document.uri.toString(), editor.selection.active.line];
          return next(command, args);
        },
      },
    },
  );
}

async function start() {
  client = newClient();
  try {
    await client.start();
  } catch (e) {
    const command = vscode.workspace.getConfiguration("scenario").get("server.path") || "scenario_tool";
    const choice = await vscode.window.showErrorMessage(
      `Scenario sources: could not start "${command} lsp" (${e && e.message ? e.message : e}). ` +
        "Set scenario.server.path to the scenario_tool program.",
      "Open settings",
    );
    if (choice) vscode.commands.executeCommand("workbench.action.openSettings", "scenario.server.path");
  }
}

async function stop() {
  const old = client;
  client = undefined;
  if (old && old.isRunning()) await old.stop();
}

async function activate(context) {
  context.subscriptions.push(
    // A new path or strictness takes a new server: both are read at its start.
    vscode.workspace.onDidChangeConfiguration(async (e) => {
      if (e.affectsConfiguration("scenario.server.path") || e.affectsConfiguration("scenario.strict")) {
        await stop();
        await start();
      }
    }),
    vscode.commands.registerCommand("scenario.restartServer", async () => {
      await stop();
      await start();
    }),
  );
  await start();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
