where nome = ':naoE' and x = :y;
and z = :