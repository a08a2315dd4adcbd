// placeholder until the player state lands
