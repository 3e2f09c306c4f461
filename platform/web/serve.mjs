// A static server for the page's folder on 127.0.0.1, for scripts/run-web
// and the page's tests: node serve.mjs FOLDER [PORT] (0 or none: any free
// port). Prints the URL it serves.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { pathToFileURL } from 'node:url';

const kTypes = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.sh': 'text/plain', '.c': 'text/plain', '.h': 'text/plain', '.cpp': 'text/plain'};

export function Serve(folder, port = 0) {
  const server = createServer((request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, 'http://host').pathname));
    if (path.endsWith('/')) path += 'index.html';
    const file = join(folder, path);
    let stat;
    try {
      stat = statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream', 'Content-Length': stat.size});
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const server = await Serve(process.argv[2], Number(process.argv[3] ?? 0));
  console.log(`The page: http://127.0.0.1:${server.address().port}/`);
}
