-- scenario_tool lsp in a real editor: Neovim's own LSP client, headless.
-- SCENARIO_TOOL names the program. The embedded scenario's sources are
-- written into a fresh folder; the line source gets a mistake, and the
-- server must say so at its line; hover on a signal's field names it;
-- completion on an empty line offers segnale as a snippet; formatting the
-- train source leaves its compile the same byte for byte.

local tool = os.getenv('SCENARIO_TOOL')
local cartella = vim.fn.tempname()
local linea = cartella .. '/Valdesca_Morlano_linea.txt'
local treno = cartella .. '/Valdesca_Morlano_52816-.txt'

local function esegui(argomenti)
  local uscita = vim.fn.system(argomenti)
  assert(vim.v.shell_error == 0, table.concat(argomenti, ' ') .. ': ' .. uscita)
end

local function leggi(percorso)
  local f = assert(io.open(percorso, 'rb'))
  local byte = f:read('*a')
  f:close()
  return byte
end

-- The line of a buffer that begins with a text, from 0.
local function riga_con(buffer, inizio)
  for i, r in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, false)) do
    if vim.startswith(r, inizio) then return i - 1 end
  end
  error('no line begins with ' .. inizio)
end

local function apri(percorso, cliente)
  vim.cmd('edit ++enc=cp1252 ' .. vim.fn.fnameescape(percorso))
  local buffer = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(buffer, cliente)
  return buffer
end

local function richiesta(buffer, metodo, riga, carattere)
  local risposte = vim.lsp.buf_request_sync(buffer, metodo, {
    textDocument = vim.lsp.util.make_text_document_params(buffer),
    position = { line = riga, character = carattere },
  }, 10000)
  for _, r in pairs(risposte or {}) do
    if r.result then return r.result end
  end
  error(metodo .. ': no answer')
end

local function prova()
  vim.fn.mkdir(cartella, 'p')
  esegui({ tool, 'sources', '--out', cartella })
  local cliente = vim.lsp.start_client({ name = 'scenario_tool', cmd = { tool, 'lsp' }, root_dir = cartella })
  assert(cliente, 'the server did not start')

  -- A mistake in the line source, not saved: the diagnostic at its line.
  local b_linea = apri(linea, cliente)
  local r = riga_con(b_linea, 'pendenza,  6500,')
  vim.api.nvim_buf_set_lines(b_linea, r, r + 1, false, { 'pendenza,  6500,   200' })
  assert(vim.wait(10000, function() return #vim.diagnostic.get(b_linea) > 0 end, 50), 'no diagnostic came')
  local d = vim.diagnostic.get(b_linea)[1]
  assert(d.lnum == r, 'the diagnostic is on line ' .. d.lnum .. ', not ' .. r)
  assert(d.code == 'value-wraps', 'its code is ' .. tostring(d.code))

  -- Hover on a signal's second field.
  local b_treno = apri(treno, cliente)
  local s = riga_con(b_treno, 'segnale,    4950')
  local passaggio = richiesta(b_treno, 'textDocument/hover', s, 20)
  assert(passaggio.contents.value:find('aspect, side s', 1, true), 'hover says ' .. vim.inspect(passaggio))

  -- Completion on an empty line.
  local ultima = vim.api.nvim_buf_line_count(b_treno)
  vim.api.nvim_buf_set_lines(b_treno, ultima, ultima, false, { '' })
  local elementi = richiesta(b_treno, 'textDocument/completion', ultima, 0)
  local segnale
  for _, e in ipairs(elementi.items or elementi) do
    if e.label == 'segnale' then segnale = e end
  end
  assert(segnale, 'no segnale among ' .. #(elementi.items or elementi) .. ' items')
  assert(segnale.insertTextFormat == 2 and vim.startswith(segnale.textEdit.newText, 'segnale, ${1:position}, '),
    'segnale comes as ' .. vim.inspect(segnale))
  vim.api.nvim_buf_set_lines(b_treno, ultima, ultima + 1, false, {})

  -- Formatting: the rows change, the compiled files do not.
  vim.lsp.buf.formatting_sync(nil, 10000)
  local formattato = cartella .. '/formattato/Valdesca_Morlano_52816-.txt'
  vim.fn.mkdir(cartella .. '/formattato', 'p')
  vim.cmd('silent write ' .. vim.fn.fnameescape(formattato))
  assert(leggi(formattato) ~= leggi(treno), 'formatting changed nothing')
  assert(leggi(formattato):find('\r\nsegnale, 4950, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0\r\n', 1, true), 'a signal row as formatted')
  for _, caso in ipairs({ { treno, 'prima' }, { formattato, 'dopo' } }) do
    esegui({ tool, 'compile', '--line', linea, '--train-source', caso[1], '--route', 'R', '--train', '1', '--out',
      cartella .. '/' .. caso[2] })
  end
  for _, nome in ipairs({ 'R_linea.dat', 'R_1.sim', 'R_1.dat' }) do
    assert(leggi(cartella .. '/prima/' .. nome) == leggi(cartella .. '/dopo/' .. nome), nome .. ' differs')
  end
  vim.lsp.stop_client(cliente)
end

local riuscita, errore = pcall(prova)
vim.fn.delete(cartella, 'rf')
if riuscita then
  vim.cmd('qall!')
else
  io.stderr:write('neovim.lua: ' .. tostring(errore) .. '\n')
  vim.cmd('cquit 1')
end
